#include "engine/io/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"
#include "engine/io/SaveStatus.h"

namespace engine {

Preferences::Preferences(std::filesystem::path folder, SaveStatus* status, const WallClock* stampClock)
    : _folder(std::move(folder)), _status(status), _stampClock(stampClock) {
    if (!_folder.empty()) Load();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _values[key] = value;
    Save();
    Changed(key);
}

void Preferences::DeleteKey(const std::string& key) {
    if (!_values.erase(key)) return;
    Save();
    Changed(key);
}

int Preferences::AddChangeListener(ChangeListener listener) {
    _listeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void Preferences::RemoveChangeListener(int token) {
    std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
}

void Preferences::Changed(const std::string& key) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = _listeners;
    for (const auto& [token, listener] : listeners) listener(key);
}

void Preferences::Load() {
    std::string path = DataFolder::PathOf(_folder, FileName);
    if (!FileIO::Exists(path) && !FileIO::IsLink(path)) return;
    // It lives in the data folder: a link to a file elsewhere is not read through.
    const bool link = FileIO::IsLink(path);
    const std::string text = link ? std::string() : FileIO::ReadText(path, Links::Refuse);
    try {
        if (link) throw std::runtime_error("a symbolic link, not followed");
        auto json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not an object");
        for (auto& [key, value] : json.items())
            if (value.is_number_integer()) _values[key] = value.get<int>();
    } catch (const std::exception& e) {
        // A damaged preferences file must not stop the game; keep it for inspection.
        const DateTime now = _stampClock ? _stampClock->UtcNow() : SystemWallClock().UtcNow();
        std::string aside = path + ".corrupt-" + now.ToIso8601(true);
        _values.clear();
        try {
            FileIO::MoveAside(path, aside);
        } catch (const IoError& failure) {
            if (!_status) throw;
            // Left where it is: the first write that lands replaces it.
            Log::Warning(path + " could not be read (" + e.what() + ") nor set aside (" + failure.Reason() +
                         "); starting with defaults");
            return;
        }
        Log::Warning(path + " could not be read (" + e.what() + "); moved to " + aside + " and starting with defaults");
        // Not told in the game: settings are not the saved game, and they start again as they were first.
    }
}

void Preferences::Save() {
    if (_folder.empty()) return;
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : _values) json[key] = value;
    const std::string path = DataFolder::PathOf(_folder, FileName);
    _unsaved = !SaveStatus::Write(_status, path, [&] {
        DataFolder::Ensure(_folder);
        FileIO::WriteTextAtomic(path, json.dump());
    });
}

}  // namespace engine
