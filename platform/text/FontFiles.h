// FontFiles: where the UI's two typefaces are. DejaVu Sans and DejaVu Sans Bold from
// Debian's fonts-dejavu-core by default; WINDCHARGE_FONT_DIR names another folder holding
// DejaVuSans.ttf and DejaVuSans-Bold.ttf.
#pragma once
#include <filesystem>

namespace platform {

enum class FontWeight { Regular, Bold };

struct FontFiles {
    static constexpr const char* DirectoryVariable = "WINDCHARGE_FONT_DIR";
    static constexpr const char* SystemDirectory = "/usr/share/fonts/truetype/dejavu";

    std::filesystem::path regular;
    std::filesystem::path bold;

    static FontFiles InDirectory(const std::filesystem::path& directory);
    // The folder from WINDCHARGE_FONT_DIR when set, else the system's.
    static FontFiles Default();

    const std::filesystem::path& Path(FontWeight weight) const { return weight == FontWeight::Bold ? bold : regular; }
};

}  // namespace platform
