// TextExcerpt: outside input as an error message may quote it. A long token is cut to a
// short excerpt (a 100 MB token must not fill the terminal) and every byte that is not
// printable UTF-8 (a UTF-16 file, a control character) is shown as \xNN, so what a
// message echoes can never drive the terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// At most `most` characters of `text`, with "... (N bytes)" after a cut.
std::string TextExcerpt(std::string_view text, std::size_t most = 48);

}  // namespace engine
