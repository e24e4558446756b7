// Preferences: string key -> integer, with a default for absent keys. Kept in
// prefs.json in the data folder and written crash-safe on every change, so a
// second engine on the same folder reads what the first set. With a SaveStatus, a write
// that fails is reported there and the values stay in memory until a later write lands.
// Listeners hear every change of a value (a setting applied the moment a settings screen
// writes it).
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SaveStatus;
class WallClock;

class Preferences {
public:
    // An empty folder keeps the values in memory only. Without a status a failed write
    // throws its IoError. `stampClock` dates a damaged file's set-aside copy (null: the
    // system clock). Both are borrowed.
    explicit Preferences(std::filesystem::path folder, SaveStatus* status = nullptr,
                         const WallClock* stampClock = nullptr);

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

    // Called with the key after its value changed or was deleted, in the order added;
    // the returned token removes it again.
    using ChangeListener = std::function<void(const std::string& key)>;
    int AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(int token);

    static constexpr const char* FileName = "prefs.json";

private:
    void Load();
    void Save();
    void Changed(const std::string& key);

    std::filesystem::path _folder;
    SaveStatus* _status;
    const WallClock* _stampClock;
    bool _unsaved = false;
    std::map<std::string, int> _values;
    std::vector<std::pair<int, ChangeListener>> _listeners;
    int _nextListener = 1;
};

}  // namespace engine
