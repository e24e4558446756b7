// The shipped sound clips: what scripts/author_sounds.py makes (run again here into a
// fresh folder), and each as a player should hear it: effects short, every clip under
// -3 dBFS, starting and ending at rest (no click), and the loops running into themselves
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "engine/io/FileIO.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

// Debian's python3 is the one with python3-numpy.
constexpr const char* kPython = "/usr/bin/python3";

// Keys drop the seven characters of "sounds/", so "sounds/Wind.ogg" becomes "Wind.ogg" and matches
// the bare file names the script writes. The size is passed explicitly because Ogg data may
// contain zero bytes.
std::map<std::string, std::string> ShippedClips() {
    std::map<std::string, std::string> clips;
    for (const engine::EmbeddedFile& file : engine::EmbeddedContentFiles()) {
        const std::string path = file.path;
        if (path.starts_with("sounds/") && path.ends_with(".ogg"))
            clips[path.substr(7)] = std::string(reinterpret_cast<const char*>(file.data), file.size);
    }
    return clips;
}

std::shared_ptr<engine::AudioClip> Decode(const std::string& bytes, const std::string& name) {
    return engine::AudioClip::DecodeVorbis(bytes, name);
}

// Scales a 16-bit sample to full scale 1: 16384 gives 0.5 and -32768 gives -1.
float Sample(const engine::AudioClip& clip, std::size_t i) { return clip.Samples()[i] / 32768.0f; }

// Clips are sorted by name alone. A new loop that fits neither pattern would be held to the 0.6 s
// limit of an effect.
bool IsLoop(const std::string& name) { return name.starts_with("Music") || name == "Wind.ogg"; }
bool IsJingle(const std::string& name) { return name == "Success.ogg" || name == "Fail.ogg"; }

}  // namespace

TEST(SoundClips, TheCommittedClipsAreWhatTheAuthoringScriptMakes) {
    if (!std::filesystem::exists(kPython) || !std::filesystem::exists("/usr/bin/oggenc"))
        GTEST_SKIP() << "the authoring tools are not installed (scripts/setup installs python3-numpy and vorbis-tools)";
    // A fresh folder, so every file counted below was made by this run.
    testing_support::TempFolder folder;
    const std::string out = (folder.Path() / "sounds").string();
    testing_support::ChildProcess script(kPython,
                                         {std::string(WC_SOURCE_DIR) + "/scripts/author_sounds.py", "--out", out},
                                         folder.File("stdout"), folder.File("stderr"));
    // A script that fails shows its own error output in the test's message.
    ASSERT_EQ(script.Wait(), 0) << engine::FileIO::ReadText(folder.File("stderr"));

    const auto shipped = ShippedClips();
    // Each made name must be shipped, and names in one folder are distinct, so equal counts at the
    // end mean that both sets are the same.
    std::size_t made = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        ++made;
        ASSERT_TRUE(shipped.contains(name)) << name << " is made but not committed";
        const std::string fresh = engine::FileIO::ReadText(entry.path().string());
        if (fresh == shipped.at(name)) continue;
        // The same samples through another libvorbis may not give the same bytes; the
        // decoded sound must still match closely.
        auto a = Decode(fresh, name), b = Decode(shipped.at(name), name);
        // Equal lengths are required before the loop indexes both clips with one counter.
        ASSERT_EQ(a->Samples().size(), b->Samples().size()) << name;
        double worst = 0;
        for (std::size_t i = 0; i < a->Samples().size(); ++i)
            worst = std::max(worst, double(std::abs(Sample(*a, i) - Sample(*b, i))));
        // 0.02 of full scale is about 655 steps of a 16-bit sample, and the single worst sample
        // decides.
        EXPECT_LT(worst, 0.02) << name << " differs from what the script makes now";
    }
    EXPECT_EQ(made, shipped.size()) << "a committed clip the script no longer makes";
}

TEST(SoundClips, EachIsShortSoftAndStartsAndEndsAtRest) {
    const auto shipped = ShippedClips();
    // Without a minimum, an empty set of clips would pass the loop below unchecked.
    ASSERT_GE(shipped.size(), 16u);
    // Decibels to amplitude: 10^(-3/20) is about 0.708, or roughly 23198 of 32768.
    const float ceiling = std::pow(10.0f, -3 / 20.0f);
    for (const auto& [name, bytes] : shipped) {
        auto clip = Decode(bytes, name);
        const std::size_t n = clip->Samples().size();
        float peak = 0;
        for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(Sample(*clip, i)));
        EXPECT_LT(peak, ceiling) << name << " peaks at " << 20 * std::log10(peak) << " dBFS";
        // Loops leave through the continue below: they need not start or end near zero, only join
        // up.
        if (IsLoop(name)) {
            EXPECT_GE(clip->Length(), 4) << name;
            // The last sample runs into the first no harder than the sound's own steps do.
            std::vector<float> steps;
            for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(Sample(*clip, i) - Sample(*clip, i - 1)));
            // Puts the 99th percentile step at its sorted position without sorting the rest. With
            // 100000 steps that is index 99000, so a few harsh steps inside the sound cannot
            // excuse a bad seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            EXPECT_LE(std::abs(Sample(*clip, n - 1) - Sample(*clip, 0)), steps[steps.size() * 99 / 100])
                << name << " has a seam";
            continue;
        }
        if (IsJingle(name))
            EXPECT_LE(clip->Length(), 1.5) << name;
        else
            EXPECT_TRUE(clip->Length() >= 0.05 && clip->Length() <= 0.6) << name << " lasts " << clip->Length() << " s";
        // A first sample far from zero is a jump out of silence, heard as a click; 0.01 allows
        // about 327 of 32768.
        EXPECT_LT(std::abs(Sample(*clip, 0)), 0.01f) << name << " starts with a click";
        float tail = 0;
        // Looks at the final SampleRate / 1000 samples, 44 of them at 44100 Hz. The subtraction is
        // unsigned, so it relies on the clip holding at least that many.
        for (std::size_t i = n - clip->SampleRate() / 1000; i < n; ++i)
            tail = std::max(tail, std::abs(Sample(*clip, i)));
        EXPECT_LT(tail, 0.02f) << name << " ends with a click";
    }
}
