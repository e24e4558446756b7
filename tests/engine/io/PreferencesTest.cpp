/*
 * Checks that integer preferences persist in prefs.json inside the data folder and survive bad
 * files and failed writes. SetInt writes through to the file at once, and a new Preferences on the
 * same folder reads it back, which is how the tests tell stored values from ones in memory. A file
 * that cannot be used is set aside with a warning, and the defaults passed to GetInt apply.
 */
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;

TEST(Preferences, ASecondEngineOnTheSameFolderReadsWhatTheFirstSet) {
    TempFolder folder;
    {
        // The inner scope destroys the first world before the second opens, so the values can only
        // come through the folder.
        World first({.seed = 1, .dataFolder = folder.Path()});
        EXPECT_EQ(first.Prefs().GetInt("FirstSession", 1), 1);
        first.Prefs().SetInt("FirstSession", 0);
        first.Prefs().SetInt("Haptic", 2);
    }
    World second({.seed = 1, .dataFolder = folder.Path()});
    EXPECT_EQ(second.Prefs().GetInt("FirstSession", 1), 0);
    EXPECT_EQ(second.Prefs().GetInt("Haptic", 1), 2);
    EXPECT_EQ(second.Prefs().GetInt("Absent", 7), 7);
}

TEST(Preferences, TheFileIsPrivateToTheUser) {
    TempFolder folder;
    // The nested folder does not exist yet, so its mode is the one given by the code that makes
    // it.
    Preferences prefs(folder.Path() / "nested");
    prefs.SetInt("k", 1);
    struct stat st {};
    ASSERT_EQ(::stat((folder.Path() / "nested").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder.Path() / "nested" / "prefs.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Preferences, ACrashDuringAWriteLeavesTheOldValuesReadable) {
    TempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("k", 1);
    // Stops the second write just as the new file would replace the old one.
    FileIO::SetFaultHook([](WriteStep step, const std::string&) {
        if (step == WriteStep::Rename) throw std::runtime_error("power lost");
    });
    EXPECT_THROW(prefs.SetInt("k", 2), std::runtime_error);
    FileIO::SetFaultHook({});
    // A fresh object is used because it must load from disk, where the value is still 1.
    EXPECT_EQ(Preferences(folder.Path()).GetInt("k", 0), 1);
}

TEST(Preferences, ADamagedFileIsSetAsideWithAWarning) {
    TempFolder folder;
    FileIO::WriteTextAtomic(folder.File("prefs.json"), "{not json", false);
    // Must exist before the Preferences is built, since the warning is logged while it loads.
    LogCapture log;
    Preferences prefs(folder.Path());
    EXPECT_EQ(prefs.GetInt("k", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json could not be read"));
    EXPECT_FALSE(FileIO::Exists(folder.File("prefs.json")));
}

// Mended: a preferences file that was a symbolic link was read through it.
TEST(Preferences, AFileThatIsASymbolicLinkIsNotReadThroughButSetAside) {
    TempFolder folder, elsewhere;
    FileIO::WriteTextAtomic(elsewhere.File("prefs.json"), R"({"k": 7})");
    std::filesystem::create_symlink(elsewhere.File("prefs.json"), folder.File("prefs.json"));
    LogCapture log;
    Preferences prefs(folder.Path());
    EXPECT_EQ(prefs.GetInt("k", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json could not be read (a symbolic link, not followed)"));
    EXPECT_FALSE(FileIO::IsLink(folder.File("prefs.json")));
    // With the link set aside, this write creates a file in the folder itself, and the one
    // elsewhere keeps 7.
    prefs.SetInt("k", 8);
    EXPECT_EQ(FileIO::ReadText(elsewhere.File("prefs.json")), R"({"k": 7})");
}

TEST(Preferences, ListenersHearEveryChangeButNotARewriteOfTheSameValue) {
    Preferences prefs{std::filesystem::path()};
    std::vector<std::string> heard;
    // The callback reads the value back, so it must already be changed when listeners run; -1
    // stands for a deleted key.
    const int token = prefs.AddChangeListener(
        [&](const std::string& key) { heard.push_back(key + "=" + std::to_string(prefs.GetInt(key, -1))); });
    prefs.SetInt("MusicVolume", 40);
    prefs.SetInt("MusicVolume", 40);
    prefs.SetInt("EffectsVolume", 0);
    prefs.DeleteKey("MusicVolume");
    prefs.DeleteKey("MusicVolume");
    // Five calls, three notices: setting 40 again and deleting an absent key change nothing and
    // stay silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"MusicVolume=40", "EffectsVolume=0", "MusicVolume=-1"}));
    prefs.RemoveChangeListener(token);
    prefs.SetInt("MusicVolume", 10);
    EXPECT_EQ(heard.size(), 3u);
}
