/*
 * Exercises the Extension helpers: number text, shuffling and random picks, delayed tasks, vector
 * arithmetic, and wrappers around renderers, cameras and the nav mesh. Helpers that need game
 * state are tested through a fixture that owns a seeded world; they take no world argument, yet
 * draw from that world's generator, which the tests confirm by its draw count. Pure functions run
 * without a world. Deferred effects, such as destroyed children or waiting tasks, show up once the
 * world is ticked.
 */
#include "game/util/Extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <memory>
#include <optional>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/util/NumberCulture.h"

using namespace game;

namespace {

// The fixed seed makes the random draws repeat from run to run, so the statistical tests below
// give the same result each time.
class ExtensionTest : public ::testing::Test {
protected:
    engine::Random& random() { return world.GetRandom(); }
    static engine::WorldOptions Seeded() {
        engine::WorldOptions options;
        options.seed = 42;
        return options;
    }
    engine::World world{Seeded()};
};

// --- FormatNumberText -------------------------------------------------------

struct IntegerCase {
    std::int32_t number;
    const char* text;
};

class FormatInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(FormatInteger, MatchesTheTable) { EXPECT_EQ(Extension::FormatNumberText(GetParam().number), GetParam().text); }

// Values of 1000 and more are divided by their unit, rounded to two decimals and stripped of
// trailing zeros. The unit is chosen before rounding, so 999999 becomes 1000K and not 1M. Ties go
// away from zero by decimal digits: 1005 gives 1.01K although the nearest double to 1.005 lies
// just below the tie. The smallest int32 is written in full; its magnitude has no positive int32.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatInteger,
    ::testing::Values(IntegerCase{0, "0"}, IntegerCase{999, "999"}, IntegerCase{1000, "1K"}, IntegerCase{1005, "1.01K"},
                      IntegerCase{1500, "1.5K"}, IntegerCase{12345, "12.35K"}, IntegerCase{999999, "1000K"},
                      IntegerCase{1000000, "1M"}, IntegerCase{1234567, "1.23M"}, IntegerCase{2147483647, "2.15B"},
                      IntegerCase{-1500, "-1.5K"}, IntegerCase{-999, "-999"},
                      IntegerCase{std::numeric_limits<std::int32_t>::min(), "-2147483648"},
                      // beyond the table: a unit's edge, and a tie after 7 digits
                      IntegerCase{999999999, "1000M"}, IntegerCase{1000000000, "1B"}, IntegerCase{1995, "2K"},
                      IntegerCase{1994, "1.99K"}, IntegerCase{-1005, "-1.01K"}));

struct FloatCase {
    float number;
    const char* text;
};

class FormatFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloat, MatchesTheTable) { EXPECT_EQ(Extension::FormatNumberText(GetParam().number), GetParam().text); }

// Below 1000 in magnitude, floats are rounded up to a whole number: 12.1 gives 13, -12.7 gives
// -12, and -0.5 gives 0 without a minus sign. The unit depends on the number before rounding, so
// 999.5 gives 1000 and not 1K.
INSTANTIATE_TEST_SUITE_P(Table, FormatFloat,
                         ::testing::Values(FloatCase{999.5f, "1000"}, FloatCase{1500.7f, "1.5K"}, FloatCase{-0.5f, "0"},
                                           FloatCase{12.1f, "13"}, FloatCase{-12.7f, "-12"}, FloatCase{0.0f, "0"},
                                           FloatCase{1000.0f, "1K"}, FloatCase{-2500000.0f, "-2.5M"},
                                           FloatCase{3.0e9f, "3B"}, FloatCase{std::nanf(""), "NaN"}));

// Installs a C++ locale whose decimal point is a comma, for one test.
class CommaLocale {
public:
    // Setting the global locale returns the one it replaces, which is kept for the destructor. The
    // new locale owns the facet created here, so nothing deletes it by hand.
    CommaLocale() : _previous(std::locale::global(std::locale(std::locale::classic(), new Comma))) {}
    ~CommaLocale() { std::locale::global(_previous); }

private:
    struct Comma : std::numpunct<char> {
        // Just the decimal point is overridden; the rest of the locale stays classic.
        char do_decimal_point() const override { return ','; }
    };
    std::locale _previous;
};

TEST(FormatNumberTextCulture, TakesTheDecimalSeparatorFromTheProgramsLocale) {
    // Lives until the end of the test, so the old locale is back even if a check fails.
    CommaLocale comma;
    EXPECT_EQ(Extension::FormatNumberText(1234567), "1,23M");
    EXPECT_EQ(Extension::FormatNumberText(1500.7f), "1,5K");
}

TEST(FormatNumberTextCulture, ASetCultureGivesSeparatorAndMinusSign) {
    NumberCulture::SetCurrent(NumberCulture{.DecimalSeparator = ",", .NegativeSign = "\u2212"});
    // The escape takes exactly four hex digits, so this reads as the sign U+2212 followed by 1,5K.
    EXPECT_EQ(Extension::FormatNumberText(-1500), "\u22121,5K");
    EXPECT_EQ(Extension::FormatNumberText(-999),
              "\u2212"
              "999");
    EXPECT_EQ(Extension::FormatNumberText(-12.7f),
              "\u2212"
              "12");
    // The culture is shared by the whole program, so it has to be cleared before the next test.
    // The checks above use EXPECT, which does not leave the test early and skip this.
    NumberCulture::SetCurrent(std::nullopt);
    EXPECT_EQ(Extension::FormatNumberText(-1500), "-1.5K");
}

// The order matters to any search that takes the first divisor that fits: with K in front, 1234567
// would be written in thousands instead of millions.
TEST(NumberAbbrs, HoldsTheThreeUnitsLargestFirst) {
    ASSERT_EQ(Extension::NumberAbbrs.size(), 3u);
    EXPECT_EQ(Extension::NumberAbbrs[0].Divisor, 1000000000);
    EXPECT_STREQ(Extension::NumberAbbrs[0].Abbreviation, "B");
    EXPECT_EQ(Extension::NumberAbbrs[1].Divisor, 1000000);
    EXPECT_STREQ(Extension::NumberAbbrs[1].Abbreviation, "M");
    EXPECT_EQ(Extension::NumberAbbrs[2].Divisor, 1000);
    EXPECT_STREQ(Extension::NumberAbbrs[2].Abbreviation, "K");
}

// --- Shuffle ------------------------------------------------------------------

TEST_F(ExtensionTest, ShuffleDrawsOnceForEveryElementButTheLast) {
    for (int n : {0, 1, 2, 3, 10}) {
        std::vector<int> list(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
        // The generator is shared by the whole loop, so the draws are counted as a difference.
        const auto before = random().DrawCount();
        Extension::Shuffle(list);
        // A list of n takes n - 1 draws: ten elements take nine, and lists of none or one take
        // none. An extra draw would shift the later results of a seeded game.
        EXPECT_EQ(random().DrawCount() - before, static_cast<std::uint64_t>(std::max(n - 1, 0))) << n << " elements";
        // Sorting brings back 0 to n - 1 if no element was lost or doubled.
        std::sort(list.begin(), list.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i) << "same elements after shuffling";
    }
}

TEST_F(ExtensionTest, ShuffleReachesEveryOrderAlike) {
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int run = 0; run < runs; ++run) {
        std::vector<int> list{0, 1, 2};
        Extension::Shuffle(list);
        ++seen[list];
    }
    // An order that never came up would have no entry in the map, so the number of orders is
    // checked first.
    ASSERT_EQ(seen.size(), 6u);
    // Three elements have 6 orders, so 6000 runs should give about 1000 each; a fifth of that,
    // 200, is allowed either way.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, runs / 6.0, runs / 6.0 / 5);
}

TEST_F(ExtensionTest, ShuffleOfTwoSwapsHalfTheTime) {
    int swapped = 0;
    for (int run = 0; run < 2000; ++run) {
        std::vector<int> list{1, 2};
        Extension::Shuffle(list);
        swapped += list[0] == 2;
    }
    // Staying in place must be as likely as swapping. A shuffle that never left an element where
    // it was would count 2000 here.
    EXPECT_NEAR(swapped, 1000, 100);
}

// No fixture is used, so there is no world to draw from. One element needs no draw and passes,
// while two need one and throw.
TEST(Shuffle, NeedsAWorldOnlyWhenThereIsSomethingToShuffle) {
    std::vector<int> one{1};
    EXPECT_NO_THROW(Extension::Shuffle(one));
    std::vector<int> two{1, 2};
    EXPECT_THROW(Extension::Shuffle(two), std::logic_error);
}

// --- TotalSeconds -------------------------------------------------------------

TEST(TotalSeconds, CountsFromTheEpochWithAFraction) {
    EXPECT_EQ(Extension::TotalSeconds(engine::DateTime::FromCivil(1970, 1, 1)), 0.0);
    EXPECT_EQ(Extension::TotalSeconds(engine::DateTime::FromCivil(1970, 1, 2)), 86400.0);
    EXPECT_EQ(Extension::TotalSeconds(engine::DateTime::FromCivil(1969, 12, 31, 23, 59, 59.5)), -0.5);
    // The raw value 1 is a tenth of a microsecond after the epoch, so DateTime counts in steps of
    // 100 nanoseconds.
    EXPECT_EQ(Extension::TotalSeconds(engine::DateTime{1}), 1e-7);
    // This is 20513 days of 86400 seconds plus 12 hours, or 1772323200 + 43200.
    EXPECT_EQ(Extension::TotalSeconds(engine::DateTime::FromCivil(2026, 3, 1, 12)), 1772366400.0);
}

// --- Run ----------------------------------------------------------------------

TEST_F(ExtensionTest, RunNeverRunsTheTaskInsideTheCall) {
    auto& owner = world.CreateGameObject("Owner").AddComponent<engine::Behaviour>();
    int ran = 0;
    Extension::Run(owner, 0, [&] { ++ran; });
    // A negative delay counts as already due, just like 0, and still waits for the next tick.
    Extension::Run(owner, -1, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    world.Tick(0.016);
    EXPECT_EQ(ran, 2) << "a due task runs at the next frame";
    world.Tick(0.016);
    EXPECT_EQ(ran, 2) << "once";
}

TEST_F(ExtensionTest, RunWaitsScaledGameTime) {
    auto& owner = world.CreateGameObject("Owner").AddComponent<engine::Behaviour>();
    int ran = 0;
    Extension::Run(owner, 1.0f, [&] { ++ran; });
    world.Tick(0.5);
    world.GetTime().SetTimeScale(0);
    // Five real seconds at scale 0 add nothing to the half second already waited.
    world.Tick(5);
    EXPECT_EQ(ran, 0) << "the game clock stood still";
    world.GetTime().SetTimeScale(1);
    // Game time waited is now 0.5 + 0.4 = 0.9, just short of 1; the next tick brings it to 1.1.
    world.Tick(0.4);
    EXPECT_EQ(ran, 0);
    world.Tick(0.2);
    EXPECT_EQ(ran, 1);
}

TEST_F(ExtensionTest, RunDropsTheTaskWhenItsOwnerEnds) {
    auto& owner = world.CreateGameObject("Owner").AddComponent<engine::Behaviour>();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    // The task holds its own copy of the token. Once the test lets go of its copy, the weak
    // pointer tells whether the stored task still exists.
    Extension::Run(owner, 0.1f, [token] { ++*token; });
    token.reset();
    EXPECT_FALSE(watch.expired()) << "kept alive while it waits";
    world.DestroyImmediate(owner.GetGameObject());
    // The tick goes well past the 0.1 second delay, so a task that outlived its owner would be due
    // by now.
    world.Tick(1);
    EXPECT_TRUE(watch.expired()) << "dropped, never run";
}

// --- lists and random -----------------------------------------------------------

TEST(CopyExcluding, RemovesTheFirstEqualElementPerExcludedValue) {
    const std::vector<int> list{1, 2, 3, 2, 1};
    EXPECT_EQ(Extension::CopyExcluding(list, {2}), (std::vector<int>{1, 3, 2, 1}));
    // Two 2s remove both 2s, but a single 1 removes just the first 1, leaving 3 and the last 1.
    // Repeats in the excluded list therefore count.
    EXPECT_EQ(Extension::CopyExcluding(list, {2, 2, 1}), (std::vector<int>{3, 1}));
    EXPECT_EQ(Extension::CopyExcluding(list, {7}), list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 2, 1})) << "the list itself is left alone";
}

TEST_F(ExtensionTest, RandomIndexSkipsExcludedValuesInTheRange) {
    std::map<int, int> seen;
    for (int run = 0; run < 200; ++run) {
        const auto before = random().DrawCount();
        // Both ends of the range are included, so 3 and 5 remain; the excluded 9 lies outside the
        // range and changes nothing.
        ++seen[Extension::RandomIndex(3, 5, {4, 9})];
        // One draw per call means that the pick is made among the allowed values, not by drawing
        // again after hitting an excluded one.
        EXPECT_EQ(random().DrawCount() - before, 1u);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[5], 0);
    // The second 9 must not count twice: ten exclusions for ten numbers would seem to leave
    // nothing, but 4 is still free.
    EXPECT_EQ(Extension::RandomIndex(0, 9, {0, 1, 2, 3, 5, 6, 7, 8, 9, 9}), 4);
}

TEST_F(ExtensionTest, RandomIndexWithoutCandidatesSaysSo) {
    EXPECT_THROW(Extension::RandomIndex(3, 4, {3, 4}), std::invalid_argument);
    EXPECT_THROW(Extension::RandomIndex(5, 3, {}), std::invalid_argument);
    // The upper end is the largest int, so code that steps or adds one past it in int would
    // overflow.
    EXPECT_EQ(Extension::RandomIndex(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), {}),
              std::numeric_limits<int>::max());
}

TEST_F(ExtensionTest, RandomElementTakesAndRemovesOne) {
    std::vector<int> list{4, 5, 6};
    const int taken = Extension::RandomElement(list);
    EXPECT_EQ(list.size(), 2u);
    // The values are distinct, so a count of 0 proves that the returned element is the one
    // removed.
    EXPECT_EQ(std::count(list.begin(), list.end(), taken), 0);
    const int peeked = Extension::RandomElement(list, false);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), peeked), 1);
}

// An empty list gives the type's zero value, 0 or a null pointer here, and leaves the random
// sequence where it was.
TEST_F(ExtensionTest, RandomElementOfAnEmptyListIsTheEmptyValueWithoutADraw) {
    std::vector<int> numbers;
    std::vector<const char*> names;
    const auto before = random().DrawCount();
    EXPECT_EQ(Extension::RandomElement(numbers), 0);
    EXPECT_EQ(Extension::RandomElement(names), nullptr);
    EXPECT_EQ(random().DrawCount(), before);
}

TEST(Remap, MapsLinearlyWithoutClamping) {
    EXPECT_FLOAT_EQ(Extension::Remap(5, 0, 10, 100, 200), 150);
    // 20 lies twice the input range from its start, so the result is 2, outside the output range
    // of 0 to 1.
    EXPECT_FLOAT_EQ(Extension::Remap(20, 0, 10, 0, 1), 2);
    EXPECT_FLOAT_EQ(Extension::Remap(-1, 0, 1, 10, 0), 20);
    // A reversed input range works too: (0.25 - 1) / (0 - 1) = 0.75, and 0.75 * 8 = 6.
    EXPECT_FLOAT_EQ(Extension::Remap(0.25f, 1, 0, 0, 8), 6);
}

// --- scene objects ------------------------------------------------------------

TEST_F(ExtensionTest, DestroyChildrenKeepsTheFirstOnes) {
    struct Case {
        int keep;
        std::size_t left;
    };
    // The count to keep is limited to what exists: 9 keeps all four children and -3 keeps none.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{9, 4}, Case{-3, 0}}) {
        auto& parent = world.CreateGameObject("Parent");
        for (int i = 0; i < 4; ++i) world.CreateGameObject("Child" + std::to_string(i), &parent.GetTransform());
        Extension::DestroyChildren(parent.GetTransform(), c.keep);
        // Code that runs later in the same frame still sees the old children, so it must not take
        // the count as the number kept.
        EXPECT_EQ(parent.GetTransform().ChildCount(), 4u) << "destruction waits for the end of the frame";
        world.Tick(0.016);
        ASSERT_EQ(parent.GetTransform().ChildCount(), c.left) << "keep " << c.keep;
        for (std::size_t i = 0; i < c.left; ++i)
            EXPECT_EQ(parent.GetTransform().Child(i).GetGameObject().Name(), "Child" + std::to_string(i));
        world.DestroyImmediate(parent);
    }
}

// --- debugging ------------------------------------------------------------------

TEST(ToDebugString, WritesEntriesInTheDictionarysOrder) {
    // The map sorts its keys, so a comes first although b was inserted first.
    EXPECT_EQ(Extension::ToDebugString(std::map<std::string, int>{{"b", 2}, {"a", 1}}), "{a=1,b=2}");
    EXPECT_EQ(Extension::ToDebugString(std::map<int, int>{}), "{}");
    // A null string and an empty optional are written as nothing after the equals sign.
    EXPECT_EQ(Extension::ToDebugString(std::map<int, const char*>{{1, nullptr}, {2, "two"}}), "{1=,2=two}");
    EXPECT_EQ(Extension::ToDebugString(std::map<int, std::optional<float>>{{1, 1.5f}, {2, std::nullopt}}),
              "{1=1.5,2=}");
    EXPECT_EQ(Extension::ToDebugString(std::map<bool, bool>{{false, true}}), "{False=True}");
}

// --- vectors --------------------------------------------------------------------

TEST(VectorUtilities, ChangeOneAxisAndLeaveTheArgument) {
    const glm::vec3 v{1, 2, 3};
    EXPECT_EQ(Extension::OverrideX(v, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(Extension::OverrideY(v, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(Extension::OverrideZ(v, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(Extension::OverrideXY(v, 8, 9), glm::vec3(8, 9, 3));
    EXPECT_EQ(Extension::OverrideXZ(v, 8, 9), glm::vec3(8, 2, 9));
    EXPECT_EQ(Extension::AddX(v, 10), glm::vec3(11, 2, 3));
    EXPECT_EQ(Extension::AddY(v, 10), glm::vec3(1, 12, 3));
    EXPECT_EQ(Extension::AddZ(v, 10), glm::vec3(1, 2, 13));
    EXPECT_EQ(Extension::MultiplyX(v, 2), glm::vec3(2, 2, 3));
    EXPECT_EQ(Extension::MultiplyY(v, 2), glm::vec3(1, 4, 3));
    EXPECT_EQ(Extension::MultiplyZ(v, 2), glm::vec3(1, 2, 6));
    // The helpers return a changed copy, so a caller has to use the result.
    EXPECT_EQ(v, glm::vec3(1, 2, 3));

    const glm::vec2 w{1, 2};
    EXPECT_EQ(Extension::OverrideX(w, 9), glm::vec2(9, 2));
    EXPECT_EQ(Extension::OverrideY(w, 9), glm::vec2(1, 9));
    EXPECT_EQ(Extension::AddX(w, 10), glm::vec2(11, 2));
    EXPECT_EQ(Extension::AddY(w, 10), glm::vec2(1, 12));
    EXPECT_EQ(Extension::MuliplyX(w, 3), glm::vec2(3, 2));
    EXPECT_EQ(Extension::MuliplyY(w, 3), glm::vec2(1, 6));
}

TEST(VectorUtilities, AddPutsTheTwoComponentsOnTheNamedAxes) {
    const glm::vec3 v{1, 2, 3};
    const glm::vec2 a{10, 20};
    engine::LogCapture log;
    EXPECT_EQ(Extension::Add(v, a), glm::vec3(11, 22, 3)) << "XY by default";
    EXPECT_EQ(Extension::Add(v, a, Vector3Axis::XY), glm::vec3(11, 22, 3));
    // The first component goes to the first named axis and the second to the other: with XZ, 10 is
    // added to x and 20 to z, while y stays 2.
    EXPECT_EQ(Extension::Add(v, a, Vector3Axis::XZ), glm::vec3(11, 2, 23));
    EXPECT_EQ(Extension::Add(v, a, Vector3Axis::YZ), glm::vec3(1, 12, 23));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(VectorUtilities, AddWithAnyOtherAxesWarnsAndGivesZero) {
    // The last value has no name in the enum, so the warning shows its number. The others are
    // named, but do not name exactly two axes.
    for (auto [axes, name] : {std::pair{Vector3Axis::XYZ, "XYZ"}, std::pair{Vector3Axis::X, "X"},
                              std::pair{Vector3Axis::None, "None"}, std::pair{static_cast<Vector3Axis>(42), "42"}}) {
        // A new capture for each case keeps the earlier warnings out of the comparison.
        engine::LogCapture log;
        EXPECT_EQ(Extension::Add({1, 2, 3}, {10, 20}, axes), glm::vec3(0, 0, 0));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
                  std::vector<std::string>{std::string(name) + " is not with Add(Vector2, Vector3Axis)"});
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    }
}

}  // namespace

// --- renderers, effects, nav mesh, cameras ----------------------------------

namespace {

// Both slots share one material, so a setter that wrote to the material instead of the slot's
// overrides would affect both and change the stored 0.25.
class RendererOverrides : public ExtensionTest {
protected:
    RendererOverrides() {
        material->properties.SetFloat("_Fill", 0.25f);
        renderer.sharedMaterials = {material, material};
    }
    // Returns the overrides set on one slot, without the values of the material underneath.
    engine::MaterialProperties Slot(int index) const {
        engine::MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block, index);
        return block;
    }
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
    engine::MeshRenderer& renderer = world.CreateGameObject("Ring").AddComponent<engine::MeshRenderer>();
};

}  // namespace

TEST_F(RendererOverrides, EachSetterChangesOneSlotAndKeepsTheOtherOverrides) {
    const int fillId = engine::Material::PropertyToID("_Fill");
    // Without an index the setters work on slot 0. They must keep what is already in the slot's
    // block, or the later calls would wipe out this value.
    Extension::SetFloat(renderer, fillId, 0.5f);
    Extension::SetFloat(renderer, "_Glow", 2.0f);
    Extension::SetColor(renderer, "_Color", {1, 0, 0, 1});
    Extension::SetVector(renderer, "_Offset", {1, 2, 3, 4}, 1);

    const engine::MaterialProperties first = Slot(0);
    EXPECT_EQ(first.GetFloat(fillId), 0.5f);
    EXPECT_EQ(first.GetFloat(engine::Material::PropertyToID("_Glow")), 2.0f);
    EXPECT_EQ(first.GetColor(engine::Material::PropertyToID("_Color")), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(first.HasVector(engine::Material::PropertyToID("_Offset"))) << "slot 1's value stays on slot 1";
    EXPECT_EQ(Slot(1).GetVector(engine::Material::PropertyToID("_Offset")), glm::vec4(1, 2, 3, 4));
    // A size of 1 shows that the material's _Fill was not copied into the block.
    EXPECT_EQ(Slot(1).Size(), 1u);

    EXPECT_EQ(material->properties.GetFloat(fillId), 0.25f) << "the shared material never changes";
    EXPECT_EQ(material->properties.Size(), 1u);
    // In the resolved values the override of 0.5 wins over the material's 0.25.
    EXPECT_EQ(renderer.Resolve(0).GetFloat(fillId), 0.5f);
}

TEST_F(RendererOverrides, ASlotWithoutAMaterialIsAnError) {
    // Two materials give slots 0 and 1, so index 2 is the first one out of range.
    EXPECT_THROW(Extension::SetFloat(renderer, "_Fill", 1.0f, 2), std::out_of_range);
}

TEST(SetStartColor, SetsTheMainModulesStartColour) {
    engine::ParticleSystem::MainModule main;
    Extension::SetStartColor(main, {0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_EQ(main.startColor, engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(ExtensionTest, SetTransposerDampingSetsEachAxis) {
    auto& vcam = world.CreateGameObject("Vcam").AddComponent<engine::VirtualCamera>();
    // Three different values reveal axes that were mixed up.
    Extension::SetTransposerDamping(vcam, {0.5f, 2, 0});
    EXPECT_EQ(vcam.transposer.xDamping, 0.5f);
    EXPECT_EQ(vcam.transposer.yDamping, 2.0f);
    EXPECT_EQ(vcam.transposer.zDamping, 0.0f);
}

namespace {

// A 20 x 20 floor at y = 1 inside bounds centred on (10, 0, -5).
std::shared_ptr<engine::NavMeshData> Floor() {
    auto data = std::make_shared<engine::NavMeshData>();
    data->name = "Floor";
    // The second triple is a half size here but a full size in the walkable box below. Both span x
    // from 0 to 20 and z from -15 to 5, and the box's top is at 0.5 + 0.5 = 1.
    data->sourceBounds = {{10, 0, -5}, {10, 1, 10}};
    data->walkableAreas = {{{10, 0.5f, -5}, {20, 1, 20}, 0}};
    return data;
}

}  // namespace

TEST_F(ExtensionTest, GetRandomPointLandsOnTheNavMeshInsideThePaddedBounds) {
    auto floor = Floor();
    world.Get<engine::NavMesh>().Add(floor);
    engine::LogCapture log;
    for (int i = 0; i < 50; ++i) {
        // The start value lies outside the accepted x range, so a point that was never written
        // fails the checks.
        glm::vec3 point{-1};
        // A padding of 2 narrows x from 0..20 to 2..18 and z from -15..5 to -13..3.
        ASSERT_TRUE(Extension::GetRandomPoint(*floor, point, 2.0f));
        EXPECT_GE(point.x, 2.0f);
        EXPECT_LE(point.x, 18.0f);
        EXPECT_GE(point.z, -13.0f);
        EXPECT_LE(point.z, 3.0f);
        EXPECT_FLOAT_EQ(point.y, 1.0f) << "the top of the floor box";
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(ExtensionTest, GetRandomPointWithoutANavMeshLogsAndGivesZero) {
    // The bounds come from the data passed in, but the point has to be found on the world's nav
    // mesh, which is empty here.
    auto floor = Floor();  // not added to the world
    struct Case {
        int tryCount;
    };
    for (Case c : {Case{5}, Case{0}}) {
        engine::LogCapture log;
        const auto drawsBefore = random().DrawCount();
        glm::vec3 point{7};
        EXPECT_FALSE(Extension::GetRandomPoint(*floor, point, 0.0f, c.tryCount));
        // On failure the output is set to zero, so the 7 put in beforehand must be gone.
        EXPECT_EQ(point, glm::vec3(0));
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Random position not found!"});
        // Two draws with five tries as well as with none: further tries do not draw a new point.
        EXPECT_EQ(random().DrawCount() - drawsBefore, 2u) << "the point is drawn even without a try";
    }
}

TEST_F(ExtensionTest, ClosestPointOnNavmeshFindsTheNearestWalkablePoint) {
    world.Get<engine::NavMesh>().Add(Floor());
    glm::vec3 point{0};
    // The floor ends at x = 20, which is 5 away from the start and within the limit of 6.
    ASSERT_TRUE(Extension::ClosestPointOnNavmesh({25, 1, -5}, 6, point));
    EXPECT_EQ(point, glm::vec3(20, 1, -5));

    struct Case {
        glm::vec3 from;
        float maxDistance;
        int tryCount;
    };
    // The first case fails because the edge is 5 away and the limit is 4. The second starts on the
    // floor itself, but zero tries means no search is made.
    for (Case c : {Case{{25, 1, -5}, 4, 5}, Case{{10, 1, -5}, 4, 0}}) {
        engine::LogCapture log;
        glm::vec3 closest{7};
        EXPECT_FALSE(Extension::ClosestPointOnNavmesh(c.from, c.maxDistance, closest, c.tryCount));
        EXPECT_EQ(closest, glm::vec3(0));
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"No position found on navmesh!"});
    }
}
