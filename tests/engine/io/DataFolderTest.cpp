#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
