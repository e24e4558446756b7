// The files of a small test level, written one way for every kit: a level's settings file
// (the level template and the five settings files it names, the currencies and, where a
// test sets them, the tutorials' timings) and the charging stations of a level template.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game_testing {

using Json = nlohmann::ordered_json;

// On one line with a space after each colon and comma, as the files are written by hand
// (tests that break a file find its fields by that text).
inline std::string OneLine(const Json& json) {
    const std::string compact = json.dump();
    std::string text;
    bool inString = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        text += c;
        if (inString && c == '\\')
            text += compact[++i];
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == ':' || c == ','))
            text += ' ';
    }
    return text;
}

struct LevelSettingsFile {
    int InitialCurrency = 100;
    int TargetCurrency = 500;
    std::optional<double> BuyTutorialShowDelay = std::nullopt;
    std::optional<double> MergeTutorialShowDuration = std::nullopt;
    std::string LevelFacade = "templates/Level.json";
    std::string WindmillSettings = "settings/Windmill.json";
    std::string ChargerSettings = "settings/Chargers.json";
    std::string IncomeSettings = "settings/Income.json";
    std::string CarSettings = "settings/Cars.json";
    std::string LightingSettings = "settings/Light.json";

    std::string Text() const {
        Json level = Json::object();
        level["$type"] = "LevelSettings";
        level["LevelFacade"] = LevelFacade;
        level["InitialCurrency"] = InitialCurrency;
        level["TargetCurrency"] = TargetCurrency;
        if (BuyTutorialShowDelay) level["BuyTutorialShowDelay"] = *BuyTutorialShowDelay;
        if (MergeTutorialShowDuration) level["MergeTutorialShowDuration"] = *MergeTutorialShowDuration;
        level["WindmillSettings"] = WindmillSettings;
        level["ChargerSettings"] = ChargerSettings;
        level["IncomeSettings"] = IncomeSettings;
        level["CarSettings"] = CarSettings;
        level["LightingSettings"] = LightingSettings;
        return OneLine(level);
    }
};

// An object of a template holding the components.
inline Json ObjectWith(const std::string& name, Json components) {
    return Json{{"name", name}, {"components", std::move(components)}};
}
inline Json Component(const std::string& type) { return Json{{"$type", type}}; }

inline Json StationObject(const std::string& name, int id) {
    return ObjectWith(name, Json::array({Json{{"$type", "Charger"}, {"_id", id}}}));
}

// A station of a level template: an object holding a Charger numbered `id`.
inline std::string Station(const std::string& name, int id) { return OneLine(StationObject(name, id)); }

// A station the cars of a lap use, beside the lap at `z`: a body with its parking zone, exit
// collider, label and animator; `parent` is where the template holds it. (Trigger flags and
// materials are set in code: content does not author them.)
inline std::string LapStation(const std::string& parent, const std::string& name, int id, float z) {
    const std::string path = parent + "/" + name;
    Json station = StationObject(name, id);
    Json charger = station["components"][0];
    charger["_chargedAmountText"] = path + "/Label";
    charger["_carTrigger"] = path + "/Park";
    charger["_carExitingCollider"] = path + "/Exit";
    charger["_animator"] = path;
    station["transform"] = Json{{"position", Json::array({0, 0, z})}};
    station["components"] = Json::array({Component("Rigidbody"), Component("Animator"), charger});
    station["children"] = Json::array({ObjectWith("Park", Json::array({Component("BoxCollider")})),
                                       ObjectWith("Exit", Json::array({Component("BoxCollider")})),
                                       ObjectWith("Label", Json::array({Component("TextLabel")}))});
    return OneLine(station);
}

}  // namespace game_testing
