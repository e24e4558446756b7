// JsonSerializer: one save record kept in one JSON file (text in SaveJson.h).
// Depends on engine FileIO (crash-safe writes), the log and a wall clock.
//
// Saving never truncates the file in place: FileIO::WriteTextAtomic writes a
// temporary file beside it, flushes it and renames it over the old one, so after
// a crash the file holds the old text or the new, never a mix.
//
// Loading a damaged file (empty, not JSON, values of the wrong type, a symbolic link) must not
// stop the game: the file is moved aside to NAME.corrupt-<UTC time> for
// inspection, a warning names it and why, and loading goes on as if it were
// missing. Values no game could have written (SaveChecks.h) are damage too, but a single
// field out of range falls back alone, with a warning.
//
// File-system failures are not damage. Given a SaveStatus, a write that fails is reported
// there and the record stays in memory, unsaved, for the next save to write; a damaged file
// that cannot be moved aside is never written over. Without one, they propagate as IoErrors.
#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/SaveStatus.h"
#include "game/persistence/IDataSerializer.h"
#include "game/persistence/SaveChecks.h"
#include "game/persistence/SaveJson.h"

namespace game {

template <SaveRecord T>
class JsonSerializer final : public IDataSerializer<T> {
public:
    // Loads at once; a missing file is created with the record's defaults.
    // `wallClock` dates the copies of damaged files and must outlive the serializer, as
    // must `status` (null: failed writes throw).
    JsonSerializer(std::string path, const engine::WallClock& wallClock, engine::SaveStatus* status = nullptr)
        : _path(std::move(path)), _wallClock(wallClock), _status(status) {
        LoadData();
    }

    T& Data() override { return _data; }
    const T& Data() const { return _data; }
    void SetData(T data) { _data = std::move(data); }
    // The last write failed (or a damaged file could not be set aside): the file lags behind Data.
    bool Unsaved() const { return _unsaved; }

    void SaveData() override {
        std::string text;
        try {
            text = SaveJson::Write(_data);
        } catch (const SaveFormatError& e) {
            throw SaveFormatError(e.Pointer(), _path + " not written: " + e.Reason());
        }
        // A damaged file is kept before anything is written in its place.
        if (!_damage.empty() && !SetAside(_damage)) return;
        _unsaved = !engine::SaveStatus::Write(_status, _path, [&] { engine::FileIO::WriteTextAtomic(_path, text); });
    }

    void LoadData() override {
        _damage.clear();
        // Saves live in the data folder: a link to a file elsewhere is not read through.
        if (engine::FileIO::IsLink(_path) && !SetAside("a symbolic link, not followed")) return Defaults();
        if (!engine::FileIO::Exists(_path)) {
            _data = T{};
            SaveData();
            if (_unsaved) return;
        }
        const std::string text = engine::FileIO::ReadText(_path, engine::Links::Refuse);
        try {
            T loaded = SaveJson::Read<T>(text);
            if constexpr (requires { CheckLoaded(loaded, _path); }) CheckLoaded(loaded, _path);
            _data = std::move(loaded);
        } catch (const SaveFormatError& damage) {
            if (!SetAside(damage.what())) return Defaults();
            _data = T{};
            SaveData();
        }
    }

    void ClearData() override {
        _data = T{};
        SaveData();
    }

private:
    void Defaults() {
        _data = T{};
        _unsaved = true;
    }

    // Moves the damaged file aside; false (and the file left in place, remembered as
    // damaged) when the folder will not have it moved.
    bool SetAside(const std::string& reason) {
        const std::string stem = _path + ".corrupt-" + _wallClock.UtcNow().ToIso8601(true);
        std::string aside = stem;
        // Two damaged loads in the same second keep both copies.
        for (int n = 2; std::filesystem::exists(aside); ++n) aside = stem + "-" + std::to_string(n);
        try {
            engine::FileIO::MoveAside(_path, aside);
        } catch (const engine::IoError& e) {
            if (!_status) throw;
            if (_damage.empty())
                engine::Log::Warning(fmt::format(
                    "{} is damaged ({}) and could not be set aside ({}); kept it and started from the defaults", _path,
                    reason, e.Reason()));
            _damage = reason;
            _unsaved = true;
            _status->Failed(_path, e.Reason());
            return false;
        }
        _damage.clear();
        engine::Log::Warning(
            fmt::format("{} is damaged ({}); moved it to {} and treated it as missing", _path, reason, aside));
        if (_status) _status->SetAside(_path, aside);
        return true;
    }

    const std::string _path;
    const engine::WallClock& _wallClock;
    engine::SaveStatus* _status;
    T _data{};
    bool _unsaved = false;
    // Why the file in place is damaged, while it still waits to be set aside.
    std::string _damage;
};

}  // namespace game
