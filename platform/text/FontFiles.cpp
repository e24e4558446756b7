/*
 * Builds the two font paths from a folder and fixed file names, without looking whether the files
 * exist.
 */
#include "platform/text/FontFiles.h"

#include <cstdlib>

namespace platform {

FontFiles FontFiles::InDirectory(const std::filesystem::path& directory) {
    return {directory / "DejaVuSans.ttf", directory / "DejaVuSans-Bold.ttf"};
}

FontFiles FontFiles::Default() {
    const char* directory = std::getenv(DirectoryVariable);
    // A variable set to an empty string counts as unset.
    return InDirectory(directory && *directory ? directory : SystemDirectory);
}

}  // namespace platform
