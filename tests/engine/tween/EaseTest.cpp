#include "engine/tween/Ease.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    int number;  // what authored content stores
    const char* name;
    float atHalf;
};

// Values at 0.5 worked out from each curve's formula by hand; every ease is 0 at 0 and 1 at 1.
const EaseCase Cases[] = {
    {Ease::Unset, 0, "Unset", 0.75f},  // the default, OutQuad
    {Ease::Linear, 1, "Linear", 0.5f},
    {Ease::InSine, 2, "InSine", 0.29289322f},  // 1 - cos(pi/4)
    {Ease::OutSine, 3, "OutSine", 0.70710678f},
    {Ease::InOutSine, 4, "InOutSine", 0.5f},
    {Ease::InQuad, 5, "InQuad", 0.25f},
    {Ease::OutQuad, 6, "OutQuad", 0.75f},
    {Ease::InOutQuad, 7, "InOutQuad", 0.5f},
    {Ease::InCubic, 8, "InCubic", 0.125f},
    {Ease::OutCubic, 9, "OutCubic", 0.875f},
    {Ease::InOutCubic, 10, "InOutCubic", 0.5f},
    {Ease::InQuart, 11, "InQuart", 0.0625f},
    {Ease::OutQuart, 12, "OutQuart", 0.9375f},
    {Ease::InOutQuart, 13, "InOutQuart", 0.5f},
    {Ease::InQuint, 14, "InQuint", 0.03125f},
    {Ease::OutQuint, 15, "OutQuint", 0.96875f},
    {Ease::InOutQuint, 16, "InOutQuint", 0.5f},
    {Ease::InExpo, 17, "InExpo", 0.03125f},  // 2^-5
    {Ease::OutExpo, 18, "OutExpo", 0.96875f},
    {Ease::InOutExpo, 19, "InOutExpo", 0.5f},
    {Ease::InCirc, 20, "InCirc", 0.13397460f},  // 1 - sqrt(0.75)
    {Ease::OutCirc, 21, "OutCirc", 0.86602540f},
    {Ease::InOutCirc, 22, "InOutCirc", 0.5f},
    {Ease::InElastic, 23, "InElastic", -0.015625f},  // -(2^-5 sin(-0.575 * 2 pi / 0.3)) = -(1/32)(1/2)
    {Ease::OutElastic, 24, "OutElastic", 1.015625f},
    {Ease::InOutElastic, 25, "InOutElastic", 0.5f},
    {Ease::InBack, 26, "InBack", -0.0876975f},  // 0.25 (2.70158 * 0.5 - 1.70158)
    {Ease::OutBack, 27, "OutBack", 1.0876975f},
    {Ease::InOutBack, 28, "InOutBack", 0.5f},
    {Ease::InBounce, 29, "InBounce", 0.234375f},
    {Ease::OutBounce, 30, "OutBounce", 0.765625f},  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::InOutBounce, 31, "InOutBounce", 0.5f},
    {Ease::Flash, 32, "Flash", 0.5f},  // three flashes: halfway down the middle swing
    {Ease::InFlash, 33, "InFlash", 0.25f},
    {Ease::OutFlash, 34, "OutFlash", 0.75f},
    {Ease::InOutFlash, 35, "InOutFlash", 0.5f},
};

class EaseTable : public testing::TestWithParam<EaseCase> {};

}  // namespace

TEST_P(EaseTable, StartsAtZeroPassesItsMidpointAndEndsAtOne) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
}

TEST_P(EaseTable, KeepsItsAuthoredNumberAndName) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(static_cast<int>(c.ease), c.number);
    EXPECT_EQ(EaseFromNumber(c.number), c.ease);
    EXPECT_EQ(EaseName(c.ease), c.name);
    EXPECT_EQ(EaseFromName(c.name), c.ease);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EaseTable, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, TheTableCoversEveryKind) { EXPECT_EQ(std::size(Cases), static_cast<std::size_t>(EaseKindCount)); }

TEST(Ease, NumbersAndNamesOutsideTheEnumerationAreRefused) {
    EXPECT_THROW(EaseFromNumber(36), std::invalid_argument);
    EXPECT_THROW(EaseFromNumber(-1), std::invalid_argument);
    EXPECT_EQ(EaseFromName("outquad"), std::nullopt);
    EXPECT_EQ(EaseName(static_cast<Ease>(99)), "");
}

TEST(Ease, ParametersShapeBackElasticAndFlash) {
    // No overshoot: Back is a plain cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {.overshoot = 0}), 0.125f, 1e-6f);
    // Period 1: one slow swing, still below the end at 0.1, where the default has overshot it.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::OutElastic, 0.1f, {.period = 1.0f}), 1.0f);
    // Amplitude 2 swings higher than the default.
    EXPECT_GT(std::abs(Evaluate(Ease::OutElastic, 0.1f, {.amplitude = 2}) - 1),
              std::abs(Evaluate(Ease::OutElastic, 0.1f) - 1));
    // One flash is a single rise; two flashes are back at the start a third of the way in.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, {.flashes = 1}), 0.5f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, {.flashes = 2}), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, {.flashes = 2}), 0.0f, 1e-5f);
}

// Mended: InOutElastic swung with period 0.3, up to 0.168 away from the standard curve.
TEST(Ease, ElasticCurvesFollowTheStandardClosedForms) {
    // The closed forms every easing reference draws (period 0.3, and 0.45 for in-out).
    const double pi = std::acos(-1.0);
    const double c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;
    const auto in = [&](double t) { return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75) * c4); };
    const auto out = [&](double t) { return std::exp2(-10 * t) * std::sin((t * 10 - 0.75) * c4) + 1; };
    const auto inOut = [&](double t) {
        return t < 0.5 ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                       : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
    };
    for (int i = 1; i < 40; ++i) {
        const double t = i / 40.0;
        EXPECT_NEAR(Evaluate(Ease::InElastic, float(t)), in(t), 1e-5) << t;
        EXPECT_NEAR(Evaluate(Ease::OutElastic, float(t)), out(t), 1e-5) << t;
        EXPECT_NEAR(Evaluate(Ease::InOutElastic, float(t)), inOut(t), 1e-5) << t;
    }
    // An authored period still applies to the in-out curve.
    EXPECT_GT(std::abs(Evaluate(Ease::InOutElastic, 0.6f, {.period = 0.3f}) - float(inOut(0.6))), 0.01f);
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    EXPECT_EQ(Evaluate(Ease::InQuad, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InQuad, 2.0f), 1.0f);
}
