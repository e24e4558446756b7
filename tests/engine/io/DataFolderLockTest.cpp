/*
 * Checks that a data folder has one holder at a time. A DataFolderLock takes the folder when
 * constructed and gives it up when destroyed, and a second one throws DataFolderBusy meanwhile.
 * The lock file left by a dead process must not count as a holder.
 */
#include "engine/io/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "engine/io/FileIO.h"
#include "support/TempFolder.h"

using engine::DataFolderBusy;
using engine::DataFolderLock;

TEST(DataFolderLock, ASecondHolderOfOneFolderIsRefusedNamingTheFolderUntilTheFirstLetsGo) {
    testing_support::TempFolder folder;
    // Held in an optional so that reset() can let go of the folder in the middle of the test.
    std::optional<DataFolderLock> first(std::in_place, folder.Path());
    try {
        DataFolderLock second(folder.Path());
        FAIL() << "two holders";
    } catch (const DataFolderBusy& e) {
        EXPECT_EQ(std::string(e.what()), "another Windcharge is using " + folder.Path().string());
    }
    first.reset();
    EXPECT_NO_THROW(DataFolderLock{folder.Path()});
}

TEST(DataFolderLock, TheLockFileOfAProcessThatDiedNeverBlocks) {
    testing_support::TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors, so the lock file outlives the child.
        DataFolderLock held(folder.Path());
        ::_exit(9);  // dies holding it, as a killed game does
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(engine::FileIO::Exists(folder.File(DataFolderLock::FileName)));
    EXPECT_NO_THROW(DataFolderLock{folder.Path()});
}

TEST(DataFolderLock, FoldersApartDoNotShareALock) {
    testing_support::TempFolder a, b;
    DataFolderLock first(a.Path());
    EXPECT_NO_THROW(DataFolderLock{b.Path()});
}
