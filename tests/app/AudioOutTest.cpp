// `run --headless --audio-out`: the merge-drag script with the finger lifted at its end
// merges two windmills, and the written WAV holds the merge chime at that moment, found
// by matching the shipped clip (at the pitch of a level-2 windmill) against the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/FrontEndCommands.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "support/TempFolder.h"

namespace {

constexpr int kRate = 48000;
constexpr int kStep = 6;  // the search runs at 8 kHz, on means of six samples

// Samples are interleaved, so the length divides by the channels before the rate. A file that
// ReadWav refuses keeps 0 channels and lasts 0 seconds.
struct Wav {
    int rate = 0, channels = 0;
    std::vector<std::int16_t> samples;
    double Seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
};

// Reads fields at fixed places and expects the plain 44-byte header, with the sample data directly
// after it. A file that is too short or has other marks gives an empty Wav.
Wav ReadWav(const std::string& path) {
    const std::string bytes = engine::FileIO::ReadText(path);
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
    auto u16 = [&](std::size_t at) {
        // Through uint8_t first: where char is signed, a byte such as 0xFF would otherwise spread
        // its sign over the upper bits.
        return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
    wav.channels = u16(22);
    wav.rate = static_cast<int>(u32(24));
    const std::uint32_t size = u32(40);
    // The size in the header is capped by the bytes present, so a file cut short gives fewer
    // samples instead of a read past the end.
    wav.samples.resize(std::min<std::size_t>(size, bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}

// Left and right summed, then means of kStep samples.
std::vector<float> Decimated(const std::vector<float>& mono) {
    // Leftover samples are dropped: 20 samples make 3 means and the last 2 go unused. Averaging,
    // unlike taking every sixth sample, damps the high tones that would fold back into the lower
    // range.
    std::vector<float> out(mono.size() / kStep);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < kStep; ++k) out[i] += mono[i * kStep + k] / kStep;
    return out;
}

std::vector<float> Mono(const Wav& wav) {
    std::vector<float> mono(wav.samples.size() / 2);
    // Needs exactly two channels. Two 16-bit samples add up to at least -65536, so the division
    // keeps the result within -1 to 1.
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = (wav.samples[2 * i] + wav.samples[2 * i + 1]) / 65536.0f;
    return mono;
}

// The clip as heard at `pitch`, at 48 kHz (linear interpolation).
std::vector<float> Resampled(const engine::AudioClip& clip, double pitch) {
    const auto& s = clip.Samples();
    // Clip samples passed per output sample: 44100 Hz at pitch 1 steps by 0.91875. A higher pitch
    // takes larger steps and gives a shorter sound.
    const double step = clip.SampleRate() * pitch / kRate;
    std::vector<float> out;
    // The bound keeps s[i + 1] inside the clip; a clip of one sample or none gives an empty
    // result.
    for (double at = 0; at + 1 < s.size(); at += step) {
        const auto i = static_cast<std::size_t>(at);
        const double f = at - i;
        out.push_back(static_cast<float>((s[i] * (1 - f) + s[i + 1] * f) / 32768));
    }
    return out;
}

struct Match {
    double seconds = 0;
    double score = 0;  // normalised correlation, 1 for the clip alone
};

// Slides the clip along the mix and divides each dot product by the root of both energies, so
// loudness cancels out: the clip alone at half volume still scores 1. One step of lag is 6 / 48000
// s, or 0.125 ms. A clip longer than the mix scores 0.
Match BestMatch(const std::vector<float>& mix, const std::vector<float>& clip) {
    double clipEnergy = 0;
    for (float c : clip) clipEnergy += double(c) * c;
    Match best;
    for (std::size_t lag = 0; lag + clip.size() <= mix.size(); ++lag) {
        double dot = 0, energy = 0;
        for (std::size_t i = 0; i < clip.size(); ++i) {
            dot += double(mix[lag + i]) * clip[i];
            energy += double(mix[lag + i]) * mix[lag + i];
        }
        const double score = energy > 0 ? dot / std::sqrt(energy * clipEnergy) : 0;
        if (score > best.score) best = {double(lag) * kStep / kRate, score};
    }
    return best;
}

// Both file names come from `name`, so each run in one folder needs its own. The status is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string RunScript(const testing_support::TempFolder& folder, const std::string& name, const std::string& script,
                      const std::string& dataDir = {}) {
    const std::string scriptPath = folder.File(name + ".wcs");
    std::string wavPath = folder.File(name + ".wav");
    engine::FileIO::WriteTextAtomic(scriptPath, script);
    engine::LogCapture quiet;
    std::vector<std::string> args{"--headless", "--script", scriptPath, "--audio-out", wavPath};
    if (!dataDir.empty()) args.insert(args.end(), {"--data-dir", dataDir});
    EXPECT_EQ(RunHeadless(args), 0);
    return wavPath;
}

}  // namespace

TEST(AudioOut, TheMergeChimeSoundsInTheWrittenMixAtTheMerge) {
    testing_support::TempFolder folder;
    const std::string drag = engine::FileIO::ReadText(std::string(WC_DOCS_DIR) + "/screenshots/merge-drag.wcs");
    // The script ends with the finger down over the second windmill: the lift merges.
    const Wav held = ReadWav(RunScript(folder, "held", drag));
    // The lift comes where the held script ends, so the held mix's length is the time of the merge
    // in this one.
    const Wav merged = ReadWav(RunScript(folder, "merged", drag + "up\nwait 1\n"));
    ASSERT_EQ(merged.rate, kRate);
    ASSERT_EQ(merged.channels, 2);
    EXPECT_NEAR(merged.Seconds() - held.Seconds(), 1, 0.05);

    engine::MemoryContentSource embedded(engine::EmbeddedContentFiles());
    auto chime = engine::AudioClip::DecodeVorbis(embedded.Read("sounds/Merge.ogg"), "sounds/Merge.ogg");
    // Two semitones up, at twelve to the octave: a pitch of about 1.122.
    const std::vector<float> clip = Decimated(Resampled(*chime, std::exp2(2 / 12.0)));  // a level-2 windmill
    const Match inMerged = BestMatch(Decimated(Mono(merged)), clip);
    EXPECT_GT(inMerged.score, 0.6) << "the chime stands out of the mix";
    EXPECT_NEAR(inMerged.seconds, held.Seconds(), 0.05) << "it starts at the lift that merges";
    // The same drag without the lift, so a low score here shows that the match above comes from
    // the merge and not from the rest of the mix.
    EXPECT_LT(BestMatch(Decimated(Mono(held)), clip).score, 0.3) << "no chime before the merge";
}

TEST(AudioOut, TheSameScriptAndSeedWriteTheSameMix) {
    testing_support::TempFolder folder;
    const std::string script = "wait 0.5\nconsole currency 100\ntap Windmill\ntap Windmill\nwait 0.5\n";
    // Compares the whole files byte by byte, so a single differing sample fails.
    EXPECT_EQ(engine::FileIO::ReadText(RunScript(folder, "a", script)),
              engine::FileIO::ReadText(RunScript(folder, "b", script)));
}

TEST(AudioOut, TheMixIsHeardAndQuietWithBothVolumesAtZero) {
    testing_support::TempFolder folder;
    const std::string play = "wait 0.5\nconsole currency 100\ntap Windmill\ntap Windmill\nwait 1\n";
    const Wav loud = ReadWav(RunScript(folder, "loud", play));
    // Muted in the settings of an earlier run, as a player would: silent from the first frame.
    const std::string data = folder.File("data");
    // Run only for the settings it leaves in the data folder; its WAV is not read.
    RunScript(folder, "settings", "console volume music 0\nconsole volume effects 0\n", data);
    const Wav muted = ReadWav(RunScript(folder, "muted", play, data));
    auto peak = [](const Wav& w) {
        int p = 0;
        // Taken as an int, because the size of -32768 does not fit in 16 bits.
        for (std::int16_t s : w.samples) p = std::max(p, std::abs(int(s)));
        return p;
    };
    EXPECT_GT(peak(loud), 3000);
    // A peak at 32767 would mean that the mix had reached full scale, where clipping begins.
    EXPECT_LT(peak(loud), 32767);
    EXPECT_EQ(peak(muted), 0);
}
