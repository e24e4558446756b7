#include "game/persistence/SaveJson.h"

#include <cmath>

namespace game {

std::string SaveJson::Path::Pointer() const {
    if (!parent) return "";
    return parent->Pointer() + "/" + (name ? std::string(name) : std::to_string(index));
}

void SaveJson::WriteValue(JsonTextWriter& writer, float value, const Path& path) {
    // JSON has no NaN or infinity; writing one would leave a file that reads back as damaged.
    if (!std::isfinite(value)) throw SaveFormatError(path.Pointer(), std::to_string(value) + " has no JSON form");
    writer.Float(value);
}

void SaveJson::WriteValue(JsonTextWriter& writer, double value, const Path& path) {
    if (!std::isfinite(value)) throw SaveFormatError(path.Pointer(), std::to_string(value) + " has no JSON form");
    writer.Double(value);
}

}  // namespace game
