// Preferences: string key -> integer, with a default for absent keys. Kept in
// prefs.json in the data folder and written crash-safe on every change, so a
// second engine on the same folder reads what the first set. With a SaveStatus, a write
// that fails is reported there and the values stay in memory until a later write lands.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class SaveStatus;
class WallClock;

class Preferences {
public:
    // An empty folder keeps the values in memory only. Without a status a failed write
    // throws its IoError. `stampClock` dates a damaged file's set-aside copy (null: the
    // system clock). Both are borrowed.
    explicit Preferences(std::filesystem::path folder, SaveStatus* status = nullptr, const WallClock* stampClock = nullptr);

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const { return _values.contains(key); }
    void DeleteKey(const std::string& key);
    // The last write failed; the file lags behind the values.
    bool Unsaved() const { return _unsaved; }
    // Writes the values again if the last write failed.
    void WriteUnsaved() {
        if (_unsaved) Save();
    }

    static constexpr const char* FileName = "prefs.json";

private:
    void Load();
    void Save();

    std::filesystem::path _folder;
    SaveStatus* _status;
    const WallClock* _stampClock;
    bool _unsaved = false;
    std::map<std::string, int> _values;
};

}  // namespace engine
