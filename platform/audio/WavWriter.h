// WavWriter: 16-bit PCM samples into a RIFF WAVE file as they come, the header's sizes
// filled in when it is closed. Throws PlatformError naming the file when it cannot write.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace platform {

class WavWriter {
public:
    WavWriter(const std::filesystem::path& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(std::span<const std::int16_t> samples);
    // Fills in the sizes; the destructor does it too, quietly.
    void Close();
    std::uint64_t FramesWritten() const { return _samples / static_cast<std::uint64_t>(_channels); }

private:
    void WriteHeader(std::uint32_t dataBytes);

    std::filesystem::path _path;
    std::ofstream _out;
    int _sampleRate;
    int _channels;
    std::uint64_t _samples = 0;
};

}  // namespace platform
