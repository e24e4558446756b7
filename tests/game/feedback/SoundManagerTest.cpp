// The game's sounds as a player hears them: the embedded content on a fresh data folder,
// touches on the real HUD and drags on the board, checked against the engine's record of
// what was played (which moment, when, at which pitch).
#include "game/feedback/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayWorld.h"
#include "engine/audio/Audio.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/charging/Charger.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/IngameUI.h"
#include "game/util/Consts.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "platform/input/RawTouch.h"
#include "support/game/PlayedGame.h"
#include "support/game/PlayerFingers.h"
#include "support/game/SaveFolder.h"

using namespace game;

namespace {

// A power of two, so a double holds it exactly and frame times add up without rounding: half a
// second is exactly 16 frames.
constexpr double Frame = 1.0 / 32;

// Starts a played game over a save folder and adds the taps, drags and queries the tests share.
// The world is handed the address of `data.clock`, so the folder must outlive the game; in return
// a second game can be started over the same folder, as the restart test does.
class SoundGame : public game_testing::PlayedGame {
public:
    explicit SoundGame(const save_testing::SaveFolder& data)
        : game_testing::PlayedGame(engine::WorldOptions{7, data.temp.Path(), &data.clock}, Frame) {
        app::ConnectFingersToUi(*world);
        Start();
    }

    engine::Audio& Audio() const { return world->Get<engine::Audio>(); }
    SoundManager& Sounds() const { return *world->FindObjectsOfType<SoundManager>().at(0); }

    // Looks the button up by its path below the HUD, so "Windmill" means "Panel/Windmill", and
    // presses it through the UI instead of calling the purchase code.
    void Tap(const std::string& hudButton) {
        IngameUI* hud = world->FindObjectsOfType<IngameUI>().at(0);
        testing_support::TapControl(*this, hud->GetTransform().Find("Panel/" + hudButton)->GetGameObject());
    }
    // Picks the windmill on `from` up, drags it onto `to` and lifts there.
    void Drag(const WindmillPoint& from, const WindmillPoint& to) { testing_support::DragWindmill(*this, from, to); }
    std::vector<WindmillPoint*> Occupied() const { return testing_support::OccupiedPoints(*Levels()); }
    // Drags the first windmill onto the next of the same level.
    void MergeATwin() {
        // Takes the first pair with i < j. With levels 2, 1, 1 the first point finds no partner,
        // so the second windmill is dragged onto the third.
        auto points = Occupied();
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if (points[i]->Windmill->Level() == points[j]->Windmill->Level()) return Drag(*points[i], *points[j]);
        throw std::logic_error("no two windmills of one level");
    }
    void BuyWindmills(int count) {
        for (int i = 0; i < count; ++i) {
            // The cost is read again on every pass, so each tap is covered even if the last
            // purchase changed the price. Money already on hand stays on top.
            Levels()->AddCurrency(Levels()->EntityController().WindmillCost());
            Tap("Windmill");
        }
    }

    // The labels of the sounds started since `from` (an index into the record).
    std::vector<std::string> Heard(std::size_t from = 0) const {
        std::vector<std::string> labels;
        const auto& played = Audio().Played();
        for (std::size_t i = from; i < played.size(); ++i) labels.push_back(played[i].label);
        return labels;
    }
    std::vector<engine::PlayedSound> Moments(const std::string& label) const {
        std::vector<engine::PlayedSound> found;
        for (const engine::PlayedSound& p : Audio().Played())
            if (p.label == label) found.push_back(p);
        return found;
    }
};

struct SoundManagerTest : ::testing::Test {
    save_testing::SaveFolder data;
};

}  // namespace

TEST_F(SoundManagerTest, ALevelStartsItsMusicAndAQuietWindBed) {
    SoundGame game(data);
    ASSERT_EQ(game.Moments("Music").size(), 1u);
    EXPECT_EQ(game.Moments("Music")[0].clip, "sounds/Music1.ogg");
    EXPECT_EQ(game.Moments("Music")[0].bus, engine::AudioBus::Music);
    EXPECT_TRUE(game.Moments("Music")[0].loop);
    EXPECT_TRUE(game.Audio().IsPlaying(game.Sounds().AmbienceVoice()));
    EXPECT_FLOAT_EQ(game.Audio().VolumeOf(game.Sounds().AmbienceVoice()), 0) << "no windmill spins yet";
}

TEST_F(SoundManagerTest, APurchaseClicksAndPopsAndOneTheCurrencyCannotPayForSaysNo) {
    SoundGame game(data);
    const std::size_t before = game.Audio().Played().size();
    game.BuyWindmills(1);
    EXPECT_EQ(game.Heard(before), (std::vector<std::string>{"ButtonPress", "Purchase"}));

    const std::size_t broke = game.Audio().Played().size();
    // Spends the whole balance, leaving nothing for the tap. The index was taken before this, so
    // the expected pair also shows that spending directly makes no sound.
    game.Levels()->Purchase(game.Levels()->Currency());
    game.Tap("Windmill");
    EXPECT_EQ(game.Heard(broke), (std::vector<std::string>{"PurchaseRefused", "ButtonPress"}));
    EXPECT_EQ(game.Occupied().size(), 1u) << "nothing was bought";
}

TEST_F(SoundManagerTest, TheMergeChimeRisesTwoSemitonesForEveryLevelOfTheNewWindmill) {
    SoundGame game(data);
    game.BuyWindmills(4);
    // Four level-1 windmills take three merges to become one: 1+1 gives a 2, the other 1+1 gives a
    // second 2, and 2+2 gives the 3.
    for (int merge = 0; merge < 3; ++merge) game.MergeATwin();
    ASSERT_EQ(game.Occupied().size(), 1u);

    const auto merges = game.Moments("Merge");
    ASSERT_EQ(merges.size(), 3u);
    // A semitone is a factor of 2^(1/12), so two semitones give about 1.122 and four about 1.260.
    // Dividing by 12.0 keeps the fraction; 2 / 12 in integers would be 0.
    EXPECT_NEAR(merges[0].pitch, std::exp2(2 / 12.0), 1e-4) << "level 2";
    EXPECT_NEAR(merges[1].pitch, std::exp2(2 / 12.0), 1e-4);
    EXPECT_NEAR(merges[2].pitch, std::exp2(4 / 12.0), 1e-4) << "level 3";
    EXPECT_TRUE(merges[2].placed);
    EXPECT_EQ(game.Moments("PickUp").size(), 3u) << "each drag began with a pick-up";
    EXPECT_TRUE(game.Moments("Drop").empty()) << "a merge is not a drop";
}

TEST_F(SoundManagerTest, AWindmillDroppedOnAFreePointDropsAndOneOnAnotherSwaps) {
    SoundGame game(data);
    game.BuyWindmills(2);
    const auto& all = game.Levels()->LevelFacade()->WindmillPoints;
    WindmillPoint* free = nullptr;
    // Without a break the last empty point wins. On a full board the pointer stays null, and the
    // assertion below stops the test before it is dereferenced.
    for (const auto& point : all)
        if (!point->Windmill) free = point.Get();
    ASSERT_NE(free, nullptr);
    game.Drag(*game.Occupied()[0], *free);
    EXPECT_EQ(game.Moments("Drop").size(), 1u);

    // The third windmill is needed because a merge uses one up: three of level 1 become one of
    // level 2 and one of level 1, the unequal pair a swap needs.
    game.Levels()->AddCurrency(game.Levels()->EntityController().WindmillCost());
    game.Tap("Windmill");
    // Two level-1 windmills would merge: make one level 2 first, then swap it with a level 1.
    game.MergeATwin();
    const auto points = game.Occupied();
    ASSERT_EQ(points.size(), 2u);
    game.Drag(*points[0], *points[1]);
    EXPECT_EQ(game.Moments("Swap").size(), 1u);
    EXPECT_EQ(game.Moments("Drop").size(), 1u);
}

TEST_F(SoundManagerTest, TwentyCarsPayingAtOnceRingOneCoinAndTheNextAfterTheGap) {
    SoundGame game(data);
    Charger& station = *game.Levels()->LevelFacade()->Chargers.at(0);
    // No frame runs between the raises, so all twenty fall on the same game time and only the
    // first may sound.
    for (int car = 0; car < 20; ++car) FeedbackEvents::CarPaidEvent.Raise(station);
    EXPECT_EQ(game.Moments("CarPaid").size(), 1u);
    game.Run(0.2);
    FeedbackEvents::CarPaidEvent.Raise(station);
    ASSERT_EQ(game.Moments("CarPaid").size(), 2u);
    const auto coins = game.Moments("CarPaid");
    // The allowed band is about one semitone either way, since 2^(-1/12) is about 0.944 and
    // 2^(1/12) about 1.059.
    EXPECT_GE(coins[0].pitch, 0.94f);
    EXPECT_LE(coins[0].pitch, 1.06f);
}

TEST_F(SoundManagerTest, TheWindGrowsWithTheSpinningWindmills) {
    SoundGame game(data);
    game.BuyWindmills(3);
    game.Run(3);
    const float three = game.Audio().VolumeOf(game.Sounds().AmbienceVoice());
    EXPECT_NEAR(three, 3 * game.Sounds().Bank().AmbienceVolumePerWindmill, 1e-4);
    game.BuyWindmills(2);
    game.Run(3);
    EXPECT_GT(game.Audio().VolumeOf(game.Sounds().AmbienceVoice()), three);
}

TEST_F(SoundManagerTest, EveryTwoLevelsTheMusicCrossfadesToTheNextLoop) {
    SoundGame game(data);
    const int first = game.Sounds().MusicVoice();
    game.Levels()->SkipLevel();
    game.Run(0.5);
    EXPECT_EQ(game.Sounds().MusicVoice(), first) << "level 2 keeps the loop of level 1";
    game.Levels()->SkipLevel();
    // Long enough for the new loop to start but short of the full crossfade, so both voices can be
    // seen playing at once.
    game.Run(0.5);
    const int third = game.Sounds().MusicVoice();
    ASSERT_NE(third, first);
    // The newest sound overall need not be music, so any other label falls back to the newest
    // entry labelled Music.
    EXPECT_EQ(game.Audio().Played().back().label == "Music" ? game.Audio().Played().back().clip
                                                            : game.Moments("Music").back().clip,
              "sounds/Music2.ogg");
    EXPECT_TRUE(game.Audio().IsPlaying(first)) << "the old loop fades out";
    EXPECT_GT(game.Audio().VolumeOf(third), 0);
    game.Run(2.5);
    EXPECT_FALSE(game.Audio().IsPlaying(first));
    EXPECT_FLOAT_EQ(game.Audio().VolumeOf(third), game.Sounds().Bank().MusicVolume);
}

TEST_F(SoundManagerTest, TheVolumeSettingsTakeEffectAtOnceAndAreKeptAcrossRestarts) {
    {
        SoundGame game(data);
        EXPECT_FLOAT_EQ(game.Audio().BusVolume(engine::AudioBus::Music), 1) << "100 when never set";
        // No frame runs between setting and reading, so the volumes must follow the preference
        // change itself. The settings are percentages: 40 becomes 0.4.
        game.world->Prefs().SetInt(Consts::PrefKeys::MUSIC_VOLUME, 0);
        game.world->Prefs().SetInt(Consts::PrefKeys::EFFECTS_VOLUME, 40);
        EXPECT_FLOAT_EQ(game.Audio().BusVolume(engine::AudioBus::Music), 0);
        EXPECT_FLOAT_EQ(game.Audio().BusVolume(engine::AudioBus::Effects), 0.4f);
    }
    // The first game has left its scope by now, so this one can know the values only from the
    // folder. A stored 0 must come back as silence and not as the unset default of 1.
    SoundGame again(data);
    EXPECT_FLOAT_EQ(again.Audio().BusVolume(engine::AudioBus::Music), 0);
    EXPECT_FLOAT_EQ(again.Audio().BusVolume(engine::AudioBus::Effects), 0.4f);
}

TEST_F(SoundManagerTest, SoundsDrawNoNumberFromTheGamesRandomSequence) {
    SoundGame game(data);
    // A number drawn for a sound would shift every later draw, and the same seed would then play
    // out differently.
    const auto draws = game.world->GetRandom().DrawCount();
    Charger& station = *game.Levels()->LevelFacade()->Chargers.at(0);
    FeedbackEvents::CarPaidEvent.Raise(station);
    game.Sounds().PlayMoment(SoundMoment::Purchase);
    EXPECT_EQ(game.world->GetRandom().DrawCount(), draws);
}

TEST_F(SoundManagerTest, AFullStationChimesFromWhereItStandsAndItsCarsPayWithACoin) {
    SoundGame game(data);
    game.BuyWindmills(4);
    Charger& first = *game.Levels()->LevelFacade()->Chargers.at(0);
    // Steps by half seconds until the first coin, for at most 180 s of game time, so a station
    // that never pays ends in a failed assertion instead of an endless loop.
    for (double waited = 0; game.Moments("CarPaid").empty() && waited < 180; waited += 0.5) game.Run(0.5);
    ASSERT_TRUE(first.IsReachedCapacity());
    const auto full = game.Moments("StationFull");
    ASSERT_EQ(full.size(), 1u) << "once, when it filled";
    EXPECT_TRUE(full[0].placed);
    EXPECT_EQ(full[0].position, first.GetTransform().Position());
    ASSERT_FALSE(game.Moments("CarPaid").empty()) << "a car charged there and paid";
    EXPECT_GT(game.Moments("CarPaid")[0].time, full[0].time);
}

TEST_F(SoundManagerTest, TheStageButtonChimesWhenItAppearsAndTheLevelEndsWithItsJingle) {
    SoundGame game(data);
    LevelController& levels = *game.Levels();
    // Meets both conditions directly, every station full and the balance raised by the whole
    // target, instead of playing the level through.
    for (const auto& charger : levels.LevelFacade()->Chargers) charger->ChargeCharger(charger->ChargeCapacity());
    levels.AddCurrency(levels.CurrentLevelSettings().TargetCurrency);
    game.Tick();
    EXPECT_EQ(game.Moments("StageButton").size(), 1u);
    levels.AddCurrency(1);
    game.Run(0.5);
    EXPECT_EQ(game.Moments("StageButton").size(), 1u) << "only as it comes into view";
    game.Tap("Stage");
    EXPECT_EQ(game.Moments("LevelSuccess").size(), 1u);
    EventManager::LevelFailEvent.Raise();
    EXPECT_EQ(game.Moments("LevelFail").size(), 1u);
}
