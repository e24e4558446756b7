/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes are unknown until the end.
 * The constructor writes that header with a length of 0, Write appends samples and counts them in
 * _samples, and Close goes back to the start and writes the header again from that count.
 */
#include "platform/audio/WavWriter.h"

#include <fmt/format.h>

#include <limits>

#include "platform/PlatformError.h"

namespace platform {
namespace {

// Low byte first whatever the host's byte order, as RIFF wants: 0x01020304 goes out as 04 03 02
// 01.
void Put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate, int channels)
    : _path(path), _out(path, std::ios::binary | std::ios::trunc), _sampleRate(sampleRate), _channels(channels) {
    if (!_out) throw PlatformError(fmt::format("cannot write the sound file '{}'", path.string()));
    WriteHeader(0);
}

WavWriter::~WavWriter() {
    try {
        Close();
    } catch (const std::exception&) {  // a destructor reports nothing; Close() says why
    }
}

void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    _out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the data
    // chunk's head, then the samples.
    Put32(_out, 36 + dataBytes);
    _out.write("WAVEfmt ", 8);
    Put32(_out, 16);
    Put16(_out, 1);  // PCM
    Put16(_out, static_cast<std::uint16_t>(_channels));
    Put32(_out, static_cast<std::uint32_t>(_sampleRate));
    // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    Put32(_out, static_cast<std::uint32_t>(_sampleRate * _channels * 2));
    Put16(_out, static_cast<std::uint16_t>(_channels * 2));
    Put16(_out, 16);
    _out.write("data", 4);
    Put32(_out, dataBytes);
}

void WavWriter::Write(std::span<const std::int16_t> samples) {
    // The header's sizes are 32-bit: past 4 GiB the file could not say how long it is.
    if ((_samples + samples.size()) * 2 > std::numeric_limits<std::uint32_t>::max() - 36)
        throw PlatformError(fmt::format("the sound file '{}' would pass 4 GiB", _path.string()));
    for (std::int16_t s : samples) Put16(_out, static_cast<std::uint16_t>(s));
    _samples += samples.size();
    if (!_out) throw PlatformError(fmt::format("cannot write the sound file '{}'", _path.string()));
}

void WavWriter::Close() {
    if (!_out.is_open()) return;
    // The header has a fixed length, so writing it again covers only the placeholder and leaves
    // the samples alone.
    _out.seekp(0);
    WriteHeader(static_cast<std::uint32_t>(_samples * 2));
    _out.close();
    if (_out.fail()) throw PlatformError(fmt::format("cannot write the sound file '{}'", _path.string()));
}

}  // namespace platform
