// UTF-8 to code points. A malformed sequence becomes U+FFFD, one per bad byte, so a
// broken string still shows where it is broken instead of vanishing.
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform
