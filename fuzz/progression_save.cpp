// Fuzzes the reader of progression.dat: any text either reads into a ProgressionSaveData
// or is a SaveFormatError, and a record that was read writes a text that reads back to it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SaveRoundTrip.h"
#include "game/persistence/ProgressionSaveData.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::CheckSaveRoundTrip<ProgressionSaveData>(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
