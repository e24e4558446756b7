// Fuzzes the content loader and validator with one settings asset (settings/Fuzz.json)
// beside a material it may refer to and a template that refers to it as a TestTuning.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Few fixed files, kept small: every input loads them all again.
    fuzzing::CheckContent({
        {"settings/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size)},
        {"materials/Red.json", R"({"$type": "TestMaterial", "Shader": "Lit"})"},
        {"templates/Piece.json", R"({"$type": "Template", "root": {"name": "Piece",
            "components": [{"$type": "TestPiece", "_tuning": "settings/Fuzz.json"}]}})"},
        {"notes.txt", "not an asset"},
    });
    return 0;
}
