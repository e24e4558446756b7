// Live reload on a headless game: a copy of the shipped content in a temporary folder, the
// world stepped by hand, the watcher polled with a hand-moved time (no sleeping).
#include "app/LiveReload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ContentWatcher.h"
#include "app/FrontEndCommands.h"
#include "app/PlayWorld.h"
#include "app/Usage.h"
#include "app/scripting/StateDump.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/charging/Charger.h"
#include "game/feedback/SoundManager.h"
#include "game/levels/LevelController.h"
#include "game/windmills/EntityController.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so text read here and written back by Write
// restores the same file. A file that cannot be opened gives an empty string rather than an error;
// Edit then fails because the text it looks for is not there.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the new text is in the file
// before the next line of a test runs. An existing file is cut to nothing first. The parent folder
// must already exist, and a failed write is not reported.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// `from` replaced by `to` once in the file; the test fails when the file lacks it.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    const auto at = text.find(from);
    // ASSERT ends Edit, not the test that called it: the test is marked failed but goes on with
    // the file unedited, so the first failure printed is the one to read. The search finds the
    // first match, which is why callers pass the spaces before a number: "  8," matches the entry
    // 8 but not the end of 18.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << path;
    text.replace(at, from.size(), to);
    Write(path, text);
}

// Each test edits its own copy of the content and drives two separate times by hand: the world's,
// with Tick, and the watcher's, with `now`. The usual order is to edit files, call Settle for the
// outcome, then read the world through Dump or the objects in it; after a restart, StepUntilReady
// comes before looking into the new level.
class LiveReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(WC_SOURCE_DIR "/content", content, fs::copy_options::recursive);
        fs::create_directories(data);
        auto loaded = app::LoadPlayContent(content);
        // The world must be made before the next statement, which moves `loaded` into the reload.
        // Both start from this one load, so an edit is compared with the content the world is
        // really playing.
        world = app::MakePlayWorld(*loaded, {.seed = 1, .dataFolder = data, .wallClock = &clock});
        reload.emplace(content, *world, std::move(loaded), out, err);
        StepUntilReady();
    }
    void TearDown() override {
        // Members are destroyed in reverse order of declaration, so without this the reload, which
        // was handed the loaded content, would be gone before the world that was built from it.
        world->Quit();
        world.reset();
    }

    void StepUntilReady() {
        // At most 600 ticks of 1/60 s, that is 10 seconds of game time, so a level that never gets
        // ready fails the assertion instead of hanging the test.
        for (int i = 0; i < 600 && !app::LevelReady(*world); ++i) world->Tick(1.0 / 60);
        ASSERT_TRUE(app::LevelReady(*world));
        world->Tick(1.0 / 60);
    }
    // The watcher's view of the edits made so far, once their quiet time has passed.
    app::LiveReload::Outcome Settle() {
        // The first poll is the one that notices the edits and starts their quiet time, so it must
        // report nothing yet. The second, kQuiet + 0.01 later, is past the quiet time and does the
        // reload. Starting from now = 0, the polls fall at 0 and kQuiet + 0.01, and `now` ends at
        // kQuiet + 1.01, so the next edits begin a burst of their own.
        EXPECT_EQ(reload->Poll(now), app::LiveReload::Outcome::Unchanged) << "not before the quiet time";
        now += app::ContentWatcher::kQuiet + 0.01;
        auto outcome = reload->Poll(now);
        now += 1;
        world->Tick(1.0 / 60);
        return outcome;
    }
    // Each call captures the state afresh. A result kept in a variable shows the moment it was
    // taken, which is what the before and after comparisons rely on.
    nlohmann::json Dump() { return scripting::StateDump::Capture(*world); }
    // Looked up on each call rather than kept, so a test never holds on to a controller across a
    // restart. The result is dereferenced unchecked: the world must have a LevelController.
    LevelController& Levels() { return *world->FindObjectOfType<LevelController>(); }
    // The board's colour as a renderer of the level draws it.
    glm::vec4 BoardColour() {
        // Goes through the renderers rather than the loaded content, so a reload that changed the
        // content but left the level drawing an old material would be caught. Empty material slots
        // are skipped and the first match decides.
        for (auto* renderer : world->FindObjectsOfType<engine::MeshRenderer>())
            for (const auto& material : renderer->sharedMaterials)
                if (material && material->Path() == "materials/BoardFarm.json")
                    return material->properties.GetColor(engine::Material::PropertyToID("_Color"));
        ADD_FAILURE() << "no renderer of level 1 draws materials/BoardFarm.json";
        return {};
    }

    // Declared first because the paths below are built from it, and so destroyed last, after
    // everything that uses the folder.
    testing_support::TempFolder folder;
    fs::path content = folder.Path() / "content", data = folder.Path() / "data";
    // The world holds a pointer to this clock, so it is declared before the world and outlives it.
    engine::ManualWallClock clock;
    engine::LogCapture log;
    std::ostringstream out, err;
    std::unique_ptr<engine::World> world;
    std::optional<app::LiveReload> reload;
    double now = 0;
};

TEST_F(LiveReloadTest, ACapacityAndAColourApplyInPlaceWithoutRestartingTheLevel) {
    // Kept to compare addresses at the end: the same facade after the reload means the level was
    // not built again.
    const LevelFacade* facade = Levels().LevelFacade();
    ASSERT_EQ(Dump()["stations"][0]["capacity"], 8);
    Edit(content / "settings/Level1Chargers.json", "  8,", "  12,");
    Edit(content / "materials/BoardFarm.json", "0.74", "0.2");

    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    // Two edits within one quiet time make one reload and one line. The material is named first
    // although it was edited last, so the order is not that of the edits.
    EXPECT_EQ(out.str(), "reloaded materials/BoardFarm.json, settings/Level1Chargers.json in place\n");
    EXPECT_EQ(Dump()["stations"][0]["capacity"], 12);
    EXPECT_FLOAT_EQ(BoardColour().x, 0.2f);
    EXPECT_EQ(Levels().LevelFacade(), facade) << "the level was not built again";
    EXPECT_TRUE(err.str().empty()) << err.str();
}

// What the level copied when it started follows the edit: prices no purchase has raised, the
// lighting; a station that is full keeps its capacity.
TEST_F(LiveReloadTest, PricesLightingAndOpenStationsFollowTheEditWhileAFullStationKeepsItsCapacity) {
    auto* first = Levels().LevelFacade()->Chargers[0].Get();
    // Gives the station its whole capacity, 8, so it is full before the settings change.
    first->ChargeCharger(first->ChargeCapacity());  // full
    ASSERT_EQ(Dump()["stations"][0]["state"], "Full");
    Edit(content / "settings/Level1Windmill.json", "\"InitialPurchaseCost\": 6", "\"InitialPurchaseCost\": 9");
    Edit(content / "settings/Level1Income.json", "\"InitialPurchaseCost\": 21", "\"InitialPurchaseCost\": 30");
    Edit(content / "settings/LightMorning.json", "0.62,", "0.1,");
    // One edit tests both cases: the first station is full and must stay at 8 although the file
    // now says 5, while the second is still open and must go from 60 to 70.
    Edit(content / "settings/Level1Chargers.json", "  8,\n  60,", "  5,\n  70,");

    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    const auto state = Dump();
    EXPECT_EQ(state["windmillPrice"], 9);
    EXPECT_EQ(state["incomePrice"], 30);
    EXPECT_FLOAT_EQ(world->Get<engine::RenderSettings>().ambientSkyColor.x, 0.1f);
    EXPECT_EQ(state["stations"][0]["capacity"], 8) << "a full station keeps its own";
    EXPECT_EQ(state["stations"][1]["capacity"], 70);
}

TEST_F(LiveReloadTest, ACapacityLoweredBelowWhatTheStationHoldsFillsItAndOpensTheNext) {
    // The station holds 5 of 8 when its capacity drops to 4. The amount is cut to 4, which makes
    // the station full, and that must open the second station just as ordinary charging would.
    Levels().LevelFacade()->Chargers[0]->ChargeCharger(5);
    Edit(content / "settings/Level1Chargers.json", "  8,", "  4,");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    const auto stations = Dump()["stations"];
    EXPECT_EQ(stations[0]["capacity"], 4);
    EXPECT_EQ(stations[0]["amount"], 4) << "a station never holds more than it takes";
    EXPECT_EQ(stations[0]["state"], "Full");
    EXPECT_EQ(stations[1]["state"], "Next");
}

TEST_F(LiveReloadTest, AMaterialPropertyTheFileNoLongerNamesIsGone) {
    const int id = engine::Material::PropertyToID("_Glow");
    Edit(content / "materials/BoardFarm.json", "\"colors\": {", "\"floats\": {\"_Glow\": 2}, \"colors\": {");
    ASSERT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    // Fetched once and read again after the second reload, so the test also requires that a reload
    // in place refills the same material object instead of putting a new one beside it.
    const auto board = reload->Content().Get<engine::Material>("materials/BoardFarm.json");
    EXPECT_EQ(board->properties.FindFloat(id), 2.0f);
    // Takes out exactly what the first edit put in. A reload that merely set the properties the
    // file names would leave _Glow at 2 here.
    Edit(content / "materials/BoardFarm.json", "\"floats\": {\"_Glow\": 2}, ", "");
    ASSERT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    EXPECT_FALSE(board->properties.FindFloat(id).has_value());
    EXPECT_FLOAT_EQ(BoardColour().x, 0.74f) << "what it still names stays";
}

TEST_F(LiveReloadTest, ABoughtWindmillsPriceStaysAsThePurchaseLeftIt) {
    Levels().AddCurrency(100);
    Levels().EntityController().PurchaseWindmill();
    const int price = Dump()["windmillPrice"];
    // Guards the test itself: had the purchase left the price at 6, the comparison at the end
    // could not tell a price kept after a purchase from one never raised.
    ASSERT_NE(price, 6);
    Edit(content / "settings/Level1Windmill.json", "\"InitialPurchaseCost\": 6", "\"InitialPurchaseCost\": 9");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    EXPECT_EQ(Dump()["windmillPrice"], price);
}

TEST_F(LiveReloadTest, ABrokenEditKeepsTheLastGoodValuesAndNamesTheFieldUntilItIsMended) {
    Edit(content / "settings/Level1Chargers.json", "  8,", "  -8,");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Refused);
    // A problem is reported as the file, then the path of the field inside the JSON, here entry 0
    // of ChargerCapacities, then the message. generic_string writes the path with forward slashes.
    const std::string where = (content / "settings/Level1Chargers.json").generic_string() + ":/ChargerCapacities/0: ";
    ASSERT_EQ(reload->Problems().size(), 1u);
    EXPECT_EQ(reload->Problems()[0], where + "capacity must be positive");
    EXPECT_NE(err.str().find(where + "capacity must be positive\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the game plays on with the last good content"), std::string::npos) << err.str();
    // The old value must survive in two places: the station in the running level and the settings
    // in the loaded content. Checking one alone would miss a refused load that had replaced the
    // other.
    EXPECT_EQ(Dump()["stations"][0]["capacity"], 8);
    EXPECT_EQ(reload->Content().Get<ChargerSettings>("settings/Level1Chargers.json")->ChargerCapacities[0], 8);

    // Mended to 10 rather than back to 8, so there is a real change to load and the outcome is
    // InPlace. The next test covers going back to the old text.
    Edit(content / "settings/Level1Chargers.json", "  -8,", "  10,");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    EXPECT_TRUE(reload->Problems().empty());
    EXPECT_EQ(Dump()["stations"][0]["capacity"], 10);
}

TEST_F(LiveReloadTest, UndoingABrokenEditClearsTheProblemsWithNothingToLoad) {
    const std::string before = Read(content / "materials/BoardFarm.json");
    // Cut off in the middle of the object, so it fails as JSON before any field can be checked.
    Write(content / "materials/BoardFarm.json", "{ \"$type\": \"Material\", ");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Refused);
    EXPECT_FALSE(reload->Problems().empty());
    Write(content / "materials/BoardFarm.json", before);
    // The file again matches the content being played, so there is nothing to apply, yet the poll
    // must still drop the problems; otherwise the error would stay up after the file was put
    // right.
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Unchanged);
    EXPECT_TRUE(reload->Problems().empty());
}

TEST_F(LiveReloadTest, ABoardChangeRestartsTheLevelFromItsSave) {
    Levels().AddCurrency(123);
    Levels().EntityController().PurchaseWindmill();
    world->Tick(1.0 / 60);
    ASSERT_EQ(Dump()["windmills"].size(), 1u);
    const int currency = Levels().Currency();
    // A Ref turns false once its object is destroyed, which the check after the restart needs. A
    // raw pointer could not show that, and a new facade might even get the old address.
    const engine::Ref<LevelFacade> facade(Levels().LevelFacade());
    const auto screens = Dump()["screens"];
    Edit(content / "templates/LevelSmall.json", "-0.5", "-0.6");

    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    EXPECT_EQ(out.str(), "restarted level 1 from its save: the board changed (templates/LevelSmall.json)\n");
    // Settle ticks the world once, which need not be enough for the restarted level to be ready,
    // so the level is stepped on before its state is read.
    StepUntilReady();
    EXPECT_FALSE(facade) << "the old board is gone";
    EXPECT_EQ(Levels().Currency(), currency) << "the level came back from its save";
    EXPECT_EQ(Dump()["level"], 1);
    EXPECT_EQ(Dump()["screens"], screens) << "the same screens, no welcome back";
    EXPECT_EQ(Dump()["windmills"].size(), 1u) << "the windmill bought stands again";
}

// After a restart the scene's controllers still hold the settings they started with, the
// new level holds newly loaded ones: an edit in place reaches both.
TEST_F(LiveReloadTest, AnEditAfterARestartReachesTheNewLevelAndTheScenesOwnSettings) {
    Edit(content / "templates/LevelSmall.json", "-0.5", "-0.6");
    ASSERT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    StepUntilReady();
    Edit(content / "settings/Level1Chargers.json", "  8,", "  11,");
    Edit(content / "sounds/SoundBank.json", "\"MusicVolume\": 0.5", "\"MusicVolume\": 0.25");
    // The capacity is held by the rebuilt level, the volume by a SoundManager of the scene that
    // started with the first load. Both must change in this one reload, though the restart left
    // them with settings from different loads.
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    EXPECT_EQ(Dump()["stations"][0]["capacity"], 11);
    EXPECT_FLOAT_EQ(world->FindObjectOfType<SoundManager>()->Bank().MusicVolume, 0.25f);
}

TEST_F(LiveReloadTest, ANewSoundClipRestartsTheLevelAndTheScenesSoundBankPlaysIt) {
    // Click.ogg gets the bytes of Pop.ogg: still a valid clip, but one whose samples can be
    // recognised afterwards by comparing them with Pop's.
    fs::copy_file(content / "sounds/Pop.ogg", content / "sounds/Click.ogg", fs::copy_options::overwrite_existing);
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    EXPECT_EQ(out.str(),
              "restarted level 1 from its save: sounds/Click.ogg changed (models and sounds load with the level)\n");
    StepUntilReady();
    const auto& click = world->FindObjectOfType<SoundManager>()->Bank().Moments[0];
    ASSERT_EQ(click.Clip->Path(), "sounds/Click.ogg");
    // Compares addresses: the scene's sound bank must point at the clip in the current content,
    // not at an equal copy or the one from before the restart.
    EXPECT_EQ(click.Clip.get(), reload->Content().Get<engine::AudioClip>("sounds/Click.ogg").Get()) << "the new clip";
    EXPECT_EQ(click.Clip->Samples(), reload->Content().Get<engine::AudioClip>("sounds/Pop.ogg")->Samples());
}

TEST_F(LiveReloadTest, ALevelNamingAnotherBoardRestartsIt) {
    Edit(content / "levels/Level1.json", "templates/LevelSmall.json", "templates/LevelSmallCoast.json");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    // The reason differs from that of an edited template: here the level file itself changed and
    // names another board, while neither template was touched.
    EXPECT_EQ(out.str(), "restarted level 1 from its save: the board changed (levels/Level1.json names another)\n");
    StepUntilReady();
    EXPECT_EQ(Levels().CurrentLevelSettings().LevelFacade.Path(), "templates/LevelSmallCoast.json");
}

// Editors save by removing and writing again, or by writing a temporary file and renaming it
// over the old one: each burst is one reload.
TEST_F(LiveReloadTest, ARemoveThenWriteBurstAndATemporaryFileRenamedReloadOnce) {
    const fs::path chargers = content / "settings/Level1Chargers.json";
    const std::string text = Read(chargers);
    fs::remove(chargers);
    // Polling between the removal and the write lets the watcher see the file missing. Acting on
    // that moment would load a folder without its charger settings.
    EXPECT_EQ(reload->Poll(now), app::LiveReload::Outcome::Unchanged);
    now += 0.05;
    std::string edited = text;
    edited.replace(edited.find("  8,"), 4, "  9,");
    Write(chargers, edited);
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);

    // The swap file and the .tmp file come and go within the burst. The rename over the real name
    // is what must count, so the output names the settings file alone.
    Write(content / "settings/.Level1Chargers.json.swp", edited);
    edited.replace(edited.find("  9,"), 4, "  7,");
    Write(content / "settings/Level1Chargers.json.tmp", edited);
    fs::rename(content / "settings/Level1Chargers.json.tmp", chargers);
    fs::remove(content / "settings/.Level1Chargers.json.swp");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);

    EXPECT_EQ(out.str(),
              "reloaded settings/Level1Chargers.json in place\nreloaded settings/Level1Chargers.json in place\n");
    EXPECT_EQ(Dump()["stations"][0]["capacity"], 7);
    EXPECT_EQ(reload->Poll(now + 10), app::LiveReload::Outcome::Unchanged) << "nothing left over";
}

// An asset that counts the loads of the folder: each load builds one.
class LoadCounter final : public engine::Asset {
public:
    // Counts in the constructor, so a load is noticed even if its result is thrown away
    // afterwards.
    LoadCounter() { ++built; }
    static inline int built = 0;
    static void Describe(engine::TypeBuilder<LoadCounter>& type) { type.Base<engine::Asset>().Asset(); }
};

// The folder is checked and loaded in one go: it was loaded once to check it and again to
// play it.
TEST_F(LiveReloadTest, AnEditLoadsTheFolderOnceWhetherItRestartsTheLevelOrNot) {
    // Registered before the file that names it is written, so that the load can find the type.
    engine::TypeBuilder<LoadCounter>("TestLoadCounter");
    Write(content / "settings/Counter.json", R"({"$type": "TestLoadCounter"})");
    LoadCounter::built = 0;
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    // The folder holds one file of this type, so the count equals the number of loads: checking
    // and then loading again would give 2. It is set to zero before each Settle to count that
    // reload alone.
    EXPECT_EQ(LoadCounter::built, 1) << "a file added";

    LoadCounter::built = 0;
    Edit(content / "materials/BoardFarm.json", "0.74", "0.2");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace);
    EXPECT_EQ(LoadCounter::built, 1) << "a colour edited";
    EXPECT_FLOAT_EQ(BoardColour().x, 0.2f);
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(LiveReloadTest, AFolderMadeUnderTheContentIsWatchedToo) {
    // Two nested folders made at once, with no file in them. The file written afterwards can be
    // noticed only if the watcher has taken in the inner folder as well as the outer one.
    fs::create_directories(content / "extra/deeper");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Unchanged) << "no file, nothing to load";
    Write(content / "extra/deeper/Blue.json", R"({"$type": "Material", "colors": {"_Color": [0, 0, 1, 1]}})");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Restarted);
    EXPECT_NE(out.str().find("files were added (extra/deeper/Blue.json)"), std::string::npos) << out.str();
}

// docs/live-reload.md's worked example, run as written: each `sed` edit in turn on a copy
// named as the docs name it, and after each, the lines the docs show, as the game prints them.
class LiveReloadDocs : public LiveReloadTest {};

// sed -i 's/FROM/TO/' FILE as sed does it: the first FROM on every line (the docs' patterns
// mean themselves).
void Sed(const fs::path& file, const std::string& from, const std::string& to) {
    std::istringstream in(Read(file));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        // Unlike Edit, a line without the pattern passes unchanged and a file without it is no
        // failure here; the comparison with the printed lines shows it instead.
        if (auto at = line.find(from); at != std::string::npos) line.replace(at, from.size(), to);
        // Each line is written with a newline, so a last line that had none gains one.
        text += line + "\n";
    }
    Write(file, text);
}

TEST_F(LiveReloadDocs, TheWorkedExampleRunsAsWritten) {
    const std::string doc = Read(fs::path(WC_DOCS_DIR) / "live-reload.md");
    const auto section = doc.find("## A worked example");
    ASSERT_NE(section, std::string::npos);
    // The section runs to the next heading of the same level. When it is the last one, find gives
    // npos and the length is larger than what remains, which substr cuts at the end of the text.
    const std::string text = doc.substr(section, doc.find("\n## ", section + 1) - section);
    // The copy is named "mylevels" in the docs; here it is the fixture's folder.
    ASSERT_NE(text.find("\ncp -r content mylevels\n"), std::string::npos);
    const std::string shownAs = "mylevels", real = content.generic_string();

    // The groups are the text to replace, its replacement, the file below the folder, and the
    // output shown. A step matches when its sed command is the last line of its code block and a
    // "text" block follows with no backtick in the prose between them.
    const std::regex step(R"(\nsed -i 's/([^/]+)/([^/]*)/' mylevels/(\S+)\n```\n[^`]*```text\n([^`]*)```)");
    int steps = 0;
    // The iterator refers to `text` and `step` without copying them, so both must stay alive and
    // unchanged during the loop. The edits pile up on the same copy, each step starting from the
    // files the one before it left.
    for (std::sregex_iterator it(text.begin(), text.end(), step), end; it != end; ++it, ++steps) {
        const auto& m = *it;
        out.str("");
        err.str("");
        Sed(content / m[3].str(), m[1], m[2]);
        Settle();
        std::string printed = out.str() + err.str();
        // The game prints the temporary folder's path where the docs show "mylevels", so each
        // occurrence is swapped before comparing.
        for (auto at = printed.find(real); at != std::string::npos; at = printed.find(real))
            printed.replace(at, real.size(), shownAs);
        EXPECT_EQ(printed, m[4].str()) << "after: sed 's/" << m[1] << "/" << m[2] << "/' " << m[3];
    }
    // A step reworded so that the pattern no longer matches would be skipped silently; the count
    // makes that a failure.
    EXPECT_EQ(steps, 4) << "the example's edits";
}

TEST_F(LiveReloadTest, NotesBesideTheContentChangeNothing) {
    Write(content / "notes.txt", "level 1 feels slow");
    // Changes a file that was there from the start, while notes.txt is new: neither an added nor
    // an edited file of this kind may cause a reload.
    Edit(content / "README.md", "#", "##");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::Unchanged);
    Write(content / "notes.txt", "level 1 feels slow\n");
    Edit(content / "settings/Level1Chargers.json", "  8,", "  9,");
    EXPECT_EQ(Settle(), app::LiveReload::Outcome::InPlace) << "notes added and edited beside a change";
    EXPECT_EQ(out.str(), "reloaded settings/Level1Chargers.json in place\n");
}

TEST(LiveReloadOptions, WatchNeedsAContentFolderAndNoReplay) {
    testing_support::TempFolder folder;
    EXPECT_THROW(RunHeadless({"--headless", "--watch"}), CommandLine::UsageError);
    const std::string content = WC_SOURCE_DIR "/content";
    // Here the content folder is given, so what must be refused is watching together with a
    // replay.
    EXPECT_THROW(RunHeadless({"--headless", "--watch", "--content", content, "--replay", folder.File("r.wcr")}),
                 CommandLine::UsageError);
    EXPECT_NE(app::UsageText("play").find("--watch"), std::string::npos);
    EXPECT_NE(app::UsageText("run").find("--watch"), std::string::npos);
}

TEST(ContentWatcher, ABurstCountsOnceItsQuietTimeHasPassed) {
    testing_support::TempFolder folder;
    app::ContentWatcher watcher(folder.Path());
    EXPECT_FALSE(watcher.Poll(0));
    Write(folder.Path() / "a.json", "1");
    EXPECT_FALSE(watcher.Poll(1.0));
    EXPECT_TRUE(watcher.Pending());
    Write(folder.Path() / "a.json", "2");
    EXPECT_FALSE(watcher.Poll(1.0 + app::ContentWatcher::kQuiet * 0.9)) << "the burst goes on";
    // The second write was seen at 0.9 of the quiet time, so at 1.5 only 0.6 of it has passed
    // since then. Counted from the first write, the burst would already have been reported. At 2.0
    // the gap is 1.1, and the poll returns true.
    EXPECT_FALSE(watcher.Poll(1.0 + app::ContentWatcher::kQuiet * 1.5)) << "quiet counts from the last event";
    EXPECT_TRUE(watcher.Poll(1.0 + app::ContentWatcher::kQuiet * 2.0));
    // However late the poll, a burst already reported is not reported again, and nothing stays
    // pending.
    EXPECT_FALSE(watcher.Poll(100)) << "once";
    EXPECT_FALSE(watcher.Pending());
}

}  // namespace
