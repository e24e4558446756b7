#include "game/util/NumberCulture.h"

namespace {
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

NumberCulture NumberCulture::Current() { return Override() ? *Override() : FromLocale(std::locale()); }

void NumberCulture::SetCurrent(std::optional<NumberCulture> culture) { Override() = std::move(culture); }
