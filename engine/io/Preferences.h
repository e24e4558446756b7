// Preferences: string key -> integer, with a default for absent keys. Kept in
// prefs.json in the data folder and written crash-safe on every change, so a
// second engine on the same folder reads what the first set.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Preferences {
public:
    // An empty folder keeps the values in memory only.
    explicit Preferences(std::filesystem::path folder);

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const { return _values.contains(key); }
    void DeleteKey(const std::string& key);

    static constexpr const char* FileName = "prefs.json";

private:
    void Load();
    void Save() const;

    std::filesystem::path _folder;
    std::map<std::string, int> _values;
};

}  // namespace engine
