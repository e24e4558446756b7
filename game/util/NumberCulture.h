// NumberCulture: the decimal separator and minus sign that number texts are written
// with. By default they come from the program's global C++ locale (a point and "-"
// unless the program installs another); a culture set with SetCurrent replaces that.
// Set it at start-up, before any simulation thread runs: it is one setting for the
// whole program and is not locked. The game installs the player's culture when it opens
// its window (FromEnvironment); tests, scripts, dumps and saves keep the invariant one.
#pragma once
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct NumberCulture {
    std::string DecimalSeparator = ".";
    std::string NegativeSign = "-";

    // The locale's decimal point; C++ locales always write numbers with "-".
    static NumberCulture FromLocale(const std::locale& locale);
    // A POSIX locale name ("de_DE.UTF-8", "sv_SE", "fr"): its language's (and territory's)
    // separator and minus sign. Empty, "C", "POSIX" and languages not known here give the
    // invariant culture. From a table rather than the system's locales: those are often
    // not installed, and the browser build has none.
    static NumberCulture FromLocaleName(std::string_view name);
    // The user's numeric locale: LC_ALL, else LC_NUMERIC, else LANG (the first set).
    static NumberCulture FromEnvironment();
    static NumberCulture Current();
    // Null goes back to the global locale.
    static void SetCurrent(std::optional<NumberCulture> culture);
};

}  // namespace game
