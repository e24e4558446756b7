/*
 * Checks the manager that keeps currency, upgrade values, windmills and chargers in
 * progression.dat. SaveWindmills and SaveChargers read the saved fields from live objects through
 * a range of pointers or Refs and store them in the record, and each Save call tested writes that
 * record out whole. The static assertions fix which ranges the two list concepts accept, and the
 * tests then cover order, empty lists, destroyed objects and missing values.
 */
#include "game/persistence/ProgressionSaveManager.h"

#include <gtest/gtest.h>

#include <array>
#include <list>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;

namespace {

// Stand-ins for the live windmills and chargers: just the fields a save reads.
struct WindmillStandIn {
    std::int32_t id;
    std::int32_t level;
    double lastGenerationTime;
    std::int32_t Id() const { return id; }
    std::int32_t Level() const { return level; }
    double LastGenerationTime() const { return lastGenerationTime; }
};

// Derives from Behaviour so that it can be attached to a GameObject, held by a Ref and destroyed
// through the World, which the destroyed-charger test needs.
class ChargerStandIn : public engine::Behaviour {
public:
    ChargerStandIn(std::int32_t id, bool unlocked, float charged)
        : _id(id), _isUnlocked(unlocked), _chargedAmount(charged) {}
    std::int32_t Id() const { return _id; }
    bool IsUnlocked() const { return _isUnlocked; }
    float ChargedAmount() const { return _chargedAmount; }

private:
    std::int32_t _id;
    bool _isUnlocked;
    float _chargedAmount;
};

// A windmill whose level is kept as a float would lose nothing here but would narrow silently elsewhere.
struct LooseWindmill {
    std::int32_t Id() const { return 0; }
    float Level() const { return 1; }
    double LastGenerationTime() const { return 0; }
};

// These are checked at compile time: vectors and lists, plain and const pointers, and Refs must
// all be accepted.
static_assert(WindmillList<std::vector<WindmillStandIn*>>);
static_assert(WindmillList<std::list<const WindmillStandIn*>>);
static_assert(ChargerList<std::vector<engine::Ref<ChargerStandIn>>>);
// Rejected for the float returned by Level() alone, as the other two accessors have the same types
// as in WindmillStandIn.
static_assert(!WindmillList<std::vector<LooseWindmill*>>);
// The two kinds share only Id(), so passing one list where the other belongs must not compile.
static_assert(!WindmillList<std::vector<ChargerStandIn*>>);
static_assert(!ChargerList<std::vector<WindmillStandIn*>>);

class ProgressionSaveManagerTest : public ::testing::Test {
protected:
    ProgressionSaveManagerTest() { manager.SetLocation(folder.Location()); }

    SaveFolder folder;
    ProgressionSaveManager manager;
};

}  // namespace

TEST_F(ProgressionSaveManagerTest, TheSavesOfALevelWriteTheInPlayText) {
    WindmillStandIn first{0, 2, 1712000000.25}, second{3, 1, 1712000001.5};
    engine::World world;
    auto& a = world.CreateGameObject("C0").AddComponent<ChargerStandIn>(0, true, 40.0f);
    auto& b = world.CreateGameObject("C1").AddComponent<ChargerStandIn>(1, true, 12.5f);
    auto& c = world.CreateGameObject("C2").AddComponent<ChargerStandIn>(2, false, 0.0f);

    manager.SaveCurrency(125);
    manager.SaveIncomeLevel(1);
    manager.SaveIncomeCost(36);
    manager.SaveChargers(std::vector<engine::Ref<ChargerStandIn>>{a, b, c});
    // The last of five saves must still contain what the four before it stored.
    manager.SaveWindmills(std::vector<WindmillStandIn*>{&first, &second});

    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
    EXPECT_EQ(manager.Currency(), 125);
    // The index is the position in the list and not the id: entry 1 is the windmill with id 3.
    EXPECT_EQ(manager.Windmills().at(1), (WindmillSaveData{3, 1, 1712000001.5}));
    EXPECT_EQ(manager.Chargers().at(0), (ChargerSaveData{0, true, 40.0f}));
}

TEST_F(ProgressionSaveManagerTest, EverySaveWritesTheWholeRecord) {
    folder.Write("progression.dat", ProgressionInPlay);
    manager.SaveWindmillCost(80);
    std::string expected = ProgressionInPlay;
    // 17 is the length of the text being replaced. If the sample lacked it, find would return npos
    // and replace would throw instead of passing quietly.
    expected.replace(expected.find(R"("WindmillCost":-1)"), 17, R"("WindmillCost":80)");
    EXPECT_EQ(folder.Read("progression.dat"), expected);
}

TEST_F(ProgressionSaveManagerTest, SavingNoChargersWritesAnEmptyListInTheSameListObject) {
    folder.Write("progression.dat", ProgressionInPlay);
    // Remembers the address, because code that keeps this reference must see the list emptied and
    // not be left with a replaced object.
    const auto* list = &manager.Chargers();
    manager.SaveChargers(std::vector<ChargerStandIn*>{});
    EXPECT_EQ(&manager.Chargers(), list);
    EXPECT_TRUE(manager.Chargers().empty());
    EXPECT_NE(folder.Read("progression.dat").find(R"("Chargers":[],)"), std::string::npos);
}

TEST_F(ProgressionSaveManagerTest, WindmillsAreSavedInTheGivenOrderFromAnyRangeOfPointers) {
    std::array<WindmillStandIn, 3> windmills{{{5, 3, 10.5}, {1, 1, 0.0}, {2, 7, 99.0}}};
    // The order 2, 5, 1 matches neither the array's order nor sorted ids, so any reordering during
    // the save would show.
    std::list<const WindmillStandIn*> order{&windmills[2], &windmills[0], &windmills[1]};
    manager.SaveWindmills(order);
    EXPECT_EQ(manager.Windmills(), (std::vector<WindmillSaveData>{{2, 7, 99.0}, {5, 3, 10.5}, {1, 1, 0.0}}));
}

TEST_F(ProgressionSaveManagerTest, ADestroyedChargerIsLeftOutWithAWarningAndTheRestIsSaved) {
    engine::LogCapture log;
    engine::World world;
    auto& kept = world.CreateGameObject("Kept").AddComponent<ChargerStandIn>(0, true, 5.0f);
    auto& gone = world.CreateGameObject("Gone").AddComponent<ChargerStandIn>(1, false, 2.0f);
    std::vector<engine::Ref<ChargerStandIn>> chargers{kept, gone};
    // The object is gone at once, while its Ref stays in the vector as entry 1.
    world.DestroyImmediate(gone.GetGameObject());

    manager.SaveChargers(chargers);

    // The dead entry is skipped without leaving a blank, so one record remains out of two entries.
    EXPECT_EQ(manager.Chargers(), (std::vector<ChargerSaveData>{{0, true, 5.0f}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SaveChargers: entry 1 is gone"));
}

TEST_F(ProgressionSaveManagerTest, ClearDataEmptiesTheListsAndForgetsTheCurrencyInMemoryAndFile) {
    folder.Write("progression.dat", ProgressionInPlay);
    // Reading first loads the file, so ClearData starts from a filled record.
    EXPECT_EQ(manager.Currency(), 125);
    manager.ClearData();
    EXPECT_EQ(manager.Currency(), -1);
    EXPECT_TRUE(manager.Windmills().empty());
    EXPECT_TRUE(manager.Chargers().empty());
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
}

TEST_F(ProgressionSaveManagerTest, AFileWithoutCurrencyReadsMinusOne) {
    // A missing property is not damage: it takes its default, and the income level that is present
    // is kept.
    folder.Write("progression.dat", R"({"IncomeLevel":3})");
    EXPECT_EQ(manager.Currency(), -1);
    EXPECT_EQ(manager.IncomeLevel(), 3);
}
