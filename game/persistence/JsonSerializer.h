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
// missing. File-system failures are not damage: they propagate as IoErrors.
#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "game/persistence/IDataSerializer.h"
#include "game/persistence/SaveJson.h"

template <SaveRecord T>
class JsonSerializer final : public IDataSerializer<T> {
public:
    // Loads at once; a missing file is created with the record's defaults.
    // `wallClock` dates the copies of damaged files and must outlive the serializer.
    JsonSerializer(std::string path, const engine::WallClock& wallClock) : _path(std::move(path)), _wallClock(wallClock) {
        LoadData();
    }

    T& Data() override { return _data; }
    const T& Data() const { return _data; }
    void SetData(T data) { _data = std::move(data); }

    void SaveData() override {
        std::string text;
        try {
            text = SaveJson::Write(_data);
        } catch (const SaveFormatError& e) {
            throw SaveFormatError(e.Pointer(), _path + " not written: " + e.Reason());
        }
        engine::FileIO::WriteTextAtomic(_path, text);
    }

    void LoadData() override {
        // Saves live in the data folder: a link to a file elsewhere is not read through.
        if (engine::FileIO::IsLink(_path)) SetAside("a symbolic link, not followed");
        if (!engine::FileIO::Exists(_path)) SaveData();
        const std::string text = engine::FileIO::ReadText(_path, engine::Links::Refuse);
        try {
            _data = SaveJson::Read<T>(text);
        } catch (const SaveFormatError& damage) {
            SetAside(damage.what());
            SaveData();
        }
    }

    void ClearData() override {
        _data = T{};
        SaveData();
    }

private:
    void SetAside(const std::string& reason) {
        const std::string stem = _path + ".corrupt-" + _wallClock.UtcNow().ToIso8601(true);
        std::string aside = stem;
        // Two damaged loads in the same second keep both copies.
        for (int n = 2; std::filesystem::exists(aside); ++n) aside = stem + "-" + std::to_string(n);
        engine::FileIO::MoveAside(_path, aside);
        engine::Log::Warning(fmt::format("{} is damaged ({}); moved it to {} and treated it as missing", _path, reason, aside));
    }

    const std::string _path;
    const engine::WallClock& _wallClock;
    T _data{};
};
