/*
 * Copies text sequence by sequence, replacing control characters and malformed bytes with hex
 * escapes. SequenceLength decides how many bytes form one character, and TextExcerpt advances by
 * that amount until the text or the limit runs out.
 */
#include "engine/io/TextExcerpt.h"

#include <fmt/format.h>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // A sequence cut off by the end of the text counts as invalid; checking this first keeps the
    // loop below within bounds.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Overlong forms and surrogates are not UTF-8 either.
    const unsigned int next = length > 1 ? byte(at + 1) : 0;
    if ((length == 2 && lead < 0xC2) || (length == 3 && lead == 0xE0 && next < 0xA0) ||
        (length == 3 && lead == 0xED && next >= 0xA0) || (length == 4 && lead == 0xF0 && next < 0x90) ||
        (length == 4 && (lead > 0xF4 || (lead == 0xF4 && next >= 0x90))))
        return 0;
    return length;
}

}  // namespace

std::string TextExcerpt(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t shown = 0, at = 0;
    while (at < text.size() && shown < most) {
        const std::size_t length = SequenceLength(text, at);
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
            out += fmt::format("\\x{:02X}", c);
            // Skipping a single byte lets decoding pick up again at the very next one, so a bad
            // lead byte does not swallow valid text after it.
            at += 1;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
        // An escape counts as one character although it prints four.
        ++shown;
    }
    // The number is the size of the whole text, not of the rest: 60 ASCII letters with a limit of
    // 48 end in "... (60 bytes)".
    if (at < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

}  // namespace engine
