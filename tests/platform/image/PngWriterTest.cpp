/*
 * Checks that WritePng reports failure by throwing PlatformError, whether the path or the image is
 * at fault.
 */
#include "platform/image/PngWriter.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "support/TempFolder.h"

using namespace platform;

TEST(PngWriter, FailuresNameThePath) {
    testing_support::TempFolder folder;
    std::string missingFolder = folder.File("no/such/folder/shot.png");
    EXPECT_THROW(
        try { WritePng(missingFolder, Image(4, 4)); } catch (const PlatformError& e) {
            // Rethrowing after the message check lets the outer EXPECT_THROW still see the
            // exception's type.
            EXPECT_NE(std::string(e.what()).find(missingFolder), std::string::npos) << e.what();
            throw;
        },
        PlatformError);
    EXPECT_THROW(WritePng(folder.File("empty.png"), Image()), PlatformError);
    Image truncated(4, 4);
    // A 4 by 4 RGBA image needs 64 bytes, not 10.
    truncated.rgba.resize(10);
    EXPECT_THROW(WritePng(folder.File("truncated.png"), truncated), PlatformError);
}
