// NumberCulture: the decimal separator and minus sign that number texts are written
// with. By default they come from the program's global C++ locale (a point and "-"
// unless the program installs another); a culture set with SetCurrent replaces that.
// Set it at start-up, before any simulation thread runs: it is one setting for the
// whole program and is not locked.
#pragma once
#include <locale>
#include <optional>
#include <string>

struct NumberCulture {
    std::string DecimalSeparator = ".";
    std::string NegativeSign = "-";

    // The locale's decimal point; C++ locales always write numbers with "-".
    static NumberCulture FromLocale(const std::locale& locale);
    static NumberCulture Current();
    // Null goes back to the global locale.
    static void SetCurrent(std::optional<NumberCulture> culture);
};
