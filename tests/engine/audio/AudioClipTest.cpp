/*
 * Checks Vorbis decoding against one embedded clip, first through AudioClip::DecodeVorbis alone
 * and then through AssetDatabase, with bytes that decode and bytes that do not. The expected rate,
 * channel count and length belong to the embedded Merge.ogg, so replacing that sound means
 * changing the numbers here too.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"

using namespace engine;

namespace {

std::string ShippedClip(const std::string& path) {
    MemoryContentSource embedded(EmbeddedContentFiles());
    return embedded.Read(path);
}

}  // namespace

TEST(AudioClip, AnEmbeddedOggClipDecodesToItsSamples) {
    auto clip = AudioClip::DecodeVorbis(ShippedClip("sounds/Merge.ogg"), "sounds/Merge.ogg");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->Length(), 0.553, 0.001);
}

TEST(AudioClip, BytesThatAreNotVorbisAreRefusedNamingTheFile) {
    // The inputs break at different depths: nothing at all, text that has the Ogg marker but no
    // real page, and the real clip cut off after 200 bytes.
    for (const std::string& bytes :
         std::vector<std::string>{"", "OggS not really", ShippedClip("sounds/Merge.ogg").substr(0, 200)}) {
        try {
            AudioClip::DecodeVorbis(bytes, "sounds/Broken.ogg");
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("sounds/Broken.ogg"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, TheContentLoadsAnOggFileAsAClipAndReportsOneThatDoesNotDecode) {
    DescribeEngineTypes();
    MemoryContentSource good(std::map<std::string, std::string>{{"sounds/Merge.ogg", ShippedClip("sounds/Merge.ogg")}});
    AssetDatabase database(good);
    EXPECT_NEAR(database.Get<AudioClip>("sounds/Merge.ogg")->Length(), 0.553, 0.001);

    MemoryContentSource bad(std::map<std::string, std::string>{{"sounds/Broken.ogg", "not a sound"}});
    // Check hands the failure back as an issue instead of throwing, and the asserted count guards
    // the indexing below.
    auto issues = AssetDatabase::Check(bad);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].file, "sounds/Broken.ogg");
    EXPECT_NE(issues[0].message.find("does not decode"), std::string::npos) << issues[0].message;
}
