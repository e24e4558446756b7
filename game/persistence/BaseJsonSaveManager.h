// BaseJsonSaveManager: owns the JsonSerializer of one save file and names the
// file. A plain object, not a component: DataManager owns the concrete managers
// and tells them where the data folder is (SaveLocation).
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/io/DataFolder.h"
#include "game/persistence/JsonSerializer.h"
#include "game/persistence/SaveLocation.h"

namespace game {

template <SaveRecord T>
class BaseJsonSaveManager {
public:
    virtual ~BaseJsonSaveManager() = default;

    // Every operation reaches the serializer through here; the concrete managers
    // open their file on first use.
    virtual JsonSerializer<T>& Serializer() = 0;

    // Opens `dataName` in the data folder (made, private to the user, if missing)
    // with a new serializer, which loads at once. A second Init replaces the
    // serializer and its record.
    virtual void Init(const std::string& dataName) {
        if (_location.folder.empty() || !_location.wallClock)
            throw std::logic_error(dataName + ": no data folder to open it in");
        EnsureFolder();
        _serializer = std::make_unique<JsonSerializer<T>>(engine::DataFolder::PathOf(_location.folder, dataName),
                                                          *_location.wallClock, _location.status);
    }

    virtual void SaveData() { Serializer().SaveData(); }
    virtual void ClearData() { Serializer().ClearData(); }

    // The file lags behind the record: its last write failed. False before the file is opened.
    bool Unsaved() const { return _serializer && _serializer->Unsaved(); }

    void SetLocation(SaveLocation location) { _location = std::move(location); }
    const SaveLocation& Location() const { return _location; }

protected:
    std::unique_ptr<JsonSerializer<T>> _serializer;

private:
    // A folder that cannot be made is reported like a write that fails, when there is a
    // status to report to: the serializer's own first write then says why.
    void EnsureFolder() const {
        try {
            engine::DataFolder::Ensure(_location.folder);
        } catch (const engine::IoError&) {
            if (!_location.status) throw;
        }
    }

    SaveLocation _location;
};

}  // namespace game
