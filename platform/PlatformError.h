// PlatformError: what the front end throws when SDL, OpenGL or a file it needs fails.
// The message names the thing (window, shader, font file, PNG path) and the cause.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// There is no display to open a window on and no headless run was asked for.
class NoDisplayError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

}  // namespace platform
