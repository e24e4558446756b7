/*
 * Settles which decimal separator and minus sign number texts use. A culture starts as the
 * invariant one, and each lookup changes only what its source calls for. SetCurrent stores an
 * override for the whole program; Current returns a copy of it, or else reads the global C++
 * locale anew on each call.
 */
#include "game/util/NumberCulture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace game {

namespace {
// Built on first use, so code that runs during static initialisation also finds it ready.
std::optional<NumberCulture>& Override() {
    static std::optional<NumberCulture> culture;
    return culture;
}
}  // namespace

NumberCulture NumberCulture::FromLocale(const std::locale& locale) {
    NumberCulture culture;
    culture.DecimalSeparator = std::string(1, std::use_facet<std::numpunct<char>>(locale).decimal_point());
    return culture;
}

namespace {

// Languages that write a decimal comma (the common locale data's choice for each).
constexpr std::array<std::string_view, 44> CommaLanguages = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo",
    "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "nb",
    "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk"};
// Territories of those languages that write a point after all.
constexpr std::array<std::string_view, 6> PointTerritories = {"de_CH", "de_LI", "it_CH", "es_MX", "es_US", "es_PR"};
// Languages whose minus is the typographic one (U+2212).
constexpr std::array<std::string_view, 8> TrueMinusLanguages = {"et", "fi", "lt", "nb", "nn", "no", "sl", "sv"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// "de_CH.UTF-8" is cut to "de_CH" and then "de": a comma language, but its territory is listed as
// writing a point, so the point stays. "sv_SE" gets a comma and U+2212.
NumberCulture NumberCulture::FromLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const std::string_view language = base.substr(0, base.find('_'));
    NumberCulture culture;
    if (Holds(CommaLanguages, language) && !Holds(PointTerritories, base)) culture.DecimalSeparator = ",";
    if (Holds(TrueMinusLanguages, language)) culture.NegativeSign = "\u2212";
    return culture;
}

NumberCulture NumberCulture::FromEnvironment() {
    // An empty variable counts as unset. The first one with text decides even if its language is
    // unknown: LC_ALL=C with LANG=de_DE gives the invariant culture.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return FromLocaleName(value);
    return NumberCulture{};
}

NumberCulture NumberCulture::Current() { return Override() ? *Override() : FromLocale(std::locale()); }

void NumberCulture::SetCurrent(std::optional<NumberCulture> culture) { Override() = std::move(culture); }

}  // namespace game
