/*
 * Checks how a locale name, or the locale variables of the environment, turn into a decimal
 * separator and a minus sign, and how the installed culture changes a formatted number. The
 * environment and the current culture are both process-wide state. A scoped guard sets the
 * variables and restores them when it goes out of scope, and the test that installs a culture
 * clears it again before it ends.
 */
#include "game/util/NumberCulture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "game/util/Extension.h"

using namespace game;

namespace {

struct Named {
    const char* locale;
    const char* separator;
    const char* minus;
};

TEST(NumberCulture, ALocaleNameGivesItsLanguagesSeparatorAndMinus) {
    // Encoding and modifier suffixes must not change the result, but the region may: de_DE and
    // de_CH share a language and differ in separator. Swedish uses U+2212, three bytes in UTF-8,
    // so the sign is compared as text.
    const Named cases[] = {
        {"de_DE.UTF-8", ",", "-"},
        {"de_DE", ",", "-"},
        {"fr_FR.UTF-8@euro", ",", "-"},
        {"de_CH.UTF-8", ".", "-"},
        {"sv_SE.UTF-8", ",", "\u2212"},
        {"pt_BR", ",", "-"},
        {"en_US.UTF-8", ".", "-"},
        {"ja_JP.UTF-8", ".", "-"},
        {"C", ".", "-"},
        {"C.UTF-8", ".", "-"},
        {"POSIX", ".", "-"},
        {"", ".", "-"},
        {"xx_YY.bogus", ".", "-"},
    };
    for (const Named& c : cases) {
        const NumberCulture culture = NumberCulture::FromLocaleName(c.locale);
        EXPECT_EQ(culture.DecimalSeparator, c.separator) << c.locale;
        EXPECT_EQ(culture.NegativeSign, c.minus) << c.locale;
    }
}

using Variables = std::map<std::string, std::optional<std::string>>;

// Sets the locale variables for one test and puts back what was there.
class LocaleVariables {
public:
    explicit LocaleVariables(const Variables& values) {
        // All three names are saved and set, also those the case leaves out; an LC_ALL from the
        // surrounding shell would otherwise override the case.
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            if (const char* old = std::getenv(name))
                _saved[name] = old;
            else
                _saved[name] = std::nullopt;
            const auto it = values.find(name);
            Set(name, it == values.end() ? std::nullopt : it->second);
        }
    }
    ~LocaleVariables() {
        for (const auto& [name, value] : _saved) Set(name, value);
    }

private:
    // Unset and empty are different states: nullopt removes the variable, while an empty string is
    // stored, as the case with an empty LC_ALL needs.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    Variables _saved;
};

// Mended: nothing installed the user's culture, so a German player saw 1.5K.
TEST(NumberCulture, TheEnvironmentNamesTheUsersCultureLcAllFirstThenLcNumericThenLang) {
    struct Case {
        Variables variables;
        const char* separator;
    };
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, ","},
        {{{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, ","},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "en_GB.UTF-8"}}, "."},
        {{{"LC_ALL", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, "."},
        {{{"LC_ALL", ""}, {"LANG", "fr_FR"}}, ","},
        {{}, "."},
    };
    for (const Case& c : cases) {
        LocaleVariables set(c.variables);
        EXPECT_EQ(NumberCulture::FromEnvironment().DecimalSeparator, c.separator);
    }
    LocaleVariables german(Variables{{"LANG", "de_DE.UTF-8"}});
    NumberCulture::SetCurrent(NumberCulture::FromEnvironment());
    EXPECT_EQ(Extension::FormatNumberText(1500), "1,5K");
    NumberCulture::SetCurrent(std::nullopt);
    EXPECT_EQ(Extension::FormatNumberText(1500), "1.5K")
        << "without the player's culture: invariant, whatever LANG says";
}

}  // namespace
