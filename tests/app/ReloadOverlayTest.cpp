#include "app/ReloadOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines of at most `width` characters: the panel's measure, in characters.
std::vector<std::string> WrapAt(const std::string& message, std::size_t width) {
    return app::ReloadOverlay::Wrap(message, [width](const std::string& s) { return s.size() <= width; });
}

TEST(ReloadOverlayWrap, BreaksAtSpacesAndCutsALongPathAfterASlash) {
    struct Case {
        std::string message;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"capacity must be positive", 40, {"capacity must be positive"}},
        {"capacity must be positive", 12, {"capacity", "must be", "positive"}},
        {"mylevels/materials/BoardFarm.json:/colors/_Color", 24, {"mylevels/materials/", "BoardFarm.json:/colors/", "_Color"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"", 10, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapAt(c.message, c.width), c.lines) << c.message << " at " << c.width;
}

}  // namespace
