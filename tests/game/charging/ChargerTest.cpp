/*
 * Checks how a charging station turns its charged amount into a label, an animator state, an open
 * parking zone and a material fill. Most cases store a progression with chosen amounts, start a
 * lap from it and look at the stations by id; the label rounding is tested directly and the
 * material fill on a station built from its own template. In these cases station 0 holds 20,
 * station 1 holds 60 and station 2 holds 100, and the level controller hands out the first open
 * station that isn't full.
 */
#include "game/charging/Charger.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/TextLabel.h"
#include "support/game/LapTestKit.h"

using namespace game;
using namespace lap_testing;

namespace {

const std::string NoLevel = save_testing::LevelDefaults;

// Takes zero or more JSON charger entries, separated by commas, and puts them into a whole
// progression with the other values fixed.
std::string WithChargers(const std::string& chargers) {
    return R"({"Windmills":[],"Chargers":[)" + chargers +
           R"(],"Currency":-1,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})";
}

class Chargers : public ::testing::Test {
protected:
    // The progression is written after a first run has been stopped, so it replaces whatever that
    // run may have stored, and before RunLap, which has to load it.
    LevelController& RunWith(const std::string& chargers) {
        game.Run();
        game.Stop();
        game.data.Write("progression.dat", WithChargers(chargers));
        return game.RunLap();
    }
    // The id doubles as the index, so this relies on the station list being in id order.
    Charger& At(int id) { return *game.Chargers()[static_cast<std::size_t>(id)]; }
    std::string Label(int id) {
        return At(id).GetTransform().Find("Label")->GetGameObject().GetComponent<engine::TextLabel>()->Text();
    }
    // Looks at the zone object's own active flag, not at whether its collider is enabled.
    bool ZoneActive(int id) { return At(id).GetTransform().Find("Park")->GetGameObject().ActiveSelf(); }
    bool InState(int id, const char* state) {
        return At(id).GetComponent<engine::Animator>()->IsInState(engine::Animator::StringToHash(state));
    }

    LapGame game;
};

}  // namespace

TEST(ChargerLabel, ShowsTheRoundedPercentageWithHalvesGoingUp) {
    struct Case {
        float ratio;
        const char* text;
    };
    // 0.125 is exact in binary, so 12.5 is a true tie: it must give 13, where rounding halves to
    // even would give 12. 0.994 and 0.995 lie on either side of the step to 100%.
    for (const Case& c : {Case{0, "0%"}, Case{0.374f, "37%"}, Case{0.125f, "13%"}, Case{0.994f, "99%"},
                          Case{0.995f, "100%"}, Case{1, "100%"}, Case{0.005f, "1%"}, Case{0.004f, "0%"}})
        EXPECT_EQ(Charger::PercentText(c.ratio), c.text) << c.ratio;
}

TEST_F(Chargers, PreparedStationsAreLockedAndEmptyAndTheFirstOneIsNext) {
    game.RunLap();
    EXPECT_TRUE(InState(0, "Next"));
    EXPECT_TRUE(InState(1, "Locked"));
    EXPECT_TRUE(InState(2, "Locked"));
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(Label(id), "0%");
        EXPECT_FALSE(ZoneActive(id));
    }
    EXPECT_FLOAT_EQ(At(2).ChargeCapacity(), 100);
}

TEST_F(Chargers, SevenIntoNinetyFiveOfAHundredFillsItAndTheRestIsLost) {
    // Stations 0 and 1 are stored full, which makes station 2 the current one with room for just 5
    // more.
    auto& levels =
        RunWith(R"({"Id":0,"IsUnlocked":true,"ChargedAmount":20.0},{"Id":1,"IsUnlocked":true,"ChargedAmount":60.0},)"
                R"({"Id":2,"IsUnlocked":true,"ChargedAmount":95.0})");
    ASSERT_EQ(levels.GetCharger(), &At(2));
    // 95 + 7 = 102 is cut to the capacity of 100, and the surplus of 2 isn't passed on.
    At(2).ChargeCharger(7);
    EXPECT_FLOAT_EQ(At(2).ChargedAmount(), 100);
    EXPECT_TRUE(At(2).IsReachedCapacity());
    EXPECT_TRUE(InState(2, "Unlocked"));
    EXPECT_TRUE(ZoneActive(2));
    EXPECT_EQ(Label(2), "100%");
    EXPECT_EQ(levels.GetCharger(), nullptr) << "the last station opens nothing";
}

TEST_F(Chargers, NinetyNineAndAHalfPercentShowsAHundredWithoutBeingFull) {
    // 19.9 of 20 is 0.995, which the label rounds up to 100%. Whether the zone opens and the state
    // changes depends on the amount itself, so a station can read 100% and still be closed.
    RunWith(R"({"Id":0,"IsUnlocked":true,"ChargedAmount":19.9})");
    EXPECT_EQ(Label(0), "100%");
    EXPECT_FALSE(At(0).IsReachedCapacity());
    EXPECT_FALSE(ZoneActive(0));
    EXPECT_TRUE(InState(0, "Next"));
}

TEST_F(Chargers, AFullStationOnLoadPlaysUnlockedShowsAHundredAndOpensItsZone) {
    auto& levels =
        RunWith(R"({"Id":1,"IsUnlocked":true,"ChargedAmount":30.0},{"Id":0,"IsUnlocked":true,"ChargedAmount":20.0})");
    EXPECT_TRUE(InState(0, "Unlocked"));
    EXPECT_EQ(Label(0), "100%");
    EXPECT_TRUE(ZoneActive(0));
    EXPECT_TRUE(InState(1, "Next"));
    EXPECT_EQ(Label(1), "50%");
    EXPECT_EQ(levels.GetCharger(), &At(1));
}

TEST_F(Chargers, AStoredOpenStationBehindAnEmptyOneKeepsItsLockedLookAndWaitsItsTurn) {
    // Station 0 has no entry and starts empty. Station 1 keeps its stored unlocked flag, but its
    // look follows its place in the queue, so the flag and the animator state differ here.
    auto& levels = RunWith(R"({"Id":1,"IsUnlocked":true,"ChargedAmount":30.0})");
    EXPECT_TRUE(InState(0, "Next"));
    EXPECT_TRUE(InState(1, "Locked"));
    EXPECT_TRUE(At(1).IsUnlocked());
    EXPECT_EQ(levels.GetCharger(), &At(0)) << "the first open station in list order";
}

TEST_F(Chargers, TheFillGoesToMaterialZeroOfTheStationBodyThroughItsBlock) {
    game.Write("materials/Body.json", R"({"$type": "Material"})");
    game.Write("templates/Station.json", R"({"$type": "Template", "root": {"name": "Station", "components": [
        {"$type": "MeshRenderer", "sharedMaterials": ["materials/Body.json"]}, {"$type": "Charger",
          "_id": 0, "_meshRenderer": "Station"}]}})");
    game.RunLap();
    auto* station = game.assets->GetTemplate<Charger>("templates/Station.json").Instantiate(*game.world);
    auto& body = *station->GetComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    // Both slots share one material, so a fill written to the material or to the wrong slot would
    // show up in the last checks.
    body.sharedMaterials = {material, material};
    const int fog = engine::Material::PropertyToID("_VerticalFogThreshold");
    auto fill = [&] {
        engine::MaterialPropertyBlock block;
        body.GetPropertyBlock(block, 0);
        return block.GetFloat(fog);
    };

    station->Init();
    EXPECT_FLOAT_EQ(fill(), 0);
    station->ChargeCharger(5);
    // The fill runs from 0 to 22 over the capacity of 20: 5 / 20 * 22 = 5.5. The next charge of 50
    // is capped at 20, which gives 22.
    EXPECT_FLOAT_EQ(fill(), 5.5f);
    station->ChargeCharger(50);
    EXPECT_FLOAT_EQ(fill(), 22);
    EXPECT_FALSE(material->properties.HasFloat(fog)) << "the shared material is untouched";
    engine::MaterialPropertyBlock other;
    body.GetPropertyBlock(other, 1);
    EXPECT_FALSE(other.HasFloat(fog)) << "only slot 0";
}
