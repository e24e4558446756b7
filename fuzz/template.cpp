// Fuzzes the loader and validator of templates and scenes with one file
// (templates/Fuzz.json, a template or a scene by its "$type") beside assets it may
// refer to. Content that loads is built and copied into a world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Few fixed files, kept small: every input loads them all again.
    fuzzing::CheckContent({
        {"templates/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size)},
        {"materials/Red.json", R"({"$type": "TestMaterial"})"},
        {"settings/Tuning.json", R"({"$type": "TestTuning", "Level": 1})"},
    });
    return 0;
}
