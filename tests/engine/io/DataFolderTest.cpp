/*
 * Checks how the data folder is chosen and made. Resolve picks the path from an explicit choice,
 * XDG_DATA_HOME or HOME, and Ensure creates what is missing or throws an IoError. The Resolve test
 * changes the process environment, so each change goes through a guard that undoes it at the end
 * of its scope.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/io/FileIO.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;

TEST(DataFolder, EnsureMakesMissingFoldersPrivate) {
    TempFolder temp;
    auto folder = temp.Path() / "a" / "windcharge";
    DataFolder::Ensure(folder);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    DataFolder::Ensure(folder);  // already there: nothing to do
}

TEST(DataFolder, AFolderThatCannotBeMadeIsAnIoErrorNamingIt) {
    TempFolder temp;
    // A plain file in the middle of the path makes creating a folder below it fail with "Not a
    // directory".
    FileIO::WriteTextAtomic(temp.File("blocker"), "a file, not a folder");
    auto folder = temp.Path() / "blocker" / "windcharge";
    try {
        DataFolder::Ensure(folder);
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), folder.string());
        EXPECT_EQ(e.Reason(), "Not a directory");
    }
}

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnv {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive this
    // object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string, because the buffer getenv returns may change once setenv runs.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    // Empty when the variable was not set before, so the destructor unsets it again instead of
    // leaving it set to an empty string.
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, TheApplicationNamesItsFolderUnderTheDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/another-app"},
        {nullptr, "/home/p", "/home/p/.local/share/another-app"},
        {"relative/data", "/home/p", "/home/p/.local/share/another-app"},  // a relative XDG_DATA_HOME is ignored
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so one case's environment never reaches the next.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve("another-app", std::nullopt), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "no XDG");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "/x/data");
    EXPECT_EQ(DataFolder::Resolve("another-app", std::filesystem::path("/chosen")), std::filesystem::path("/chosen"))
        << "--data-dir wins";
}
