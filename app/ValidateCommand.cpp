/*
 * Checks a content source and reports its problems as a list of issues. ValidateContent gets most
 * of them by building an AssetDatabase and catching its ContentError, then adds two checks of its
 * own on the scene list and completes the file names. RunValidate wraps it as a command: it opens
 * the content, prints the issues and turns the result into an exit status. A caller that wants to
 * use the content can receive the loaded database from the same check.
 */
#include "app/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "app/ContentSelection.h"
#include "app/Usage.h"
#include "engine/content/AssetDatabase.h"
#include "engine/io/FileIO.h"
#include "game/GameTypes.h"
#include "game/frame/GameSceneLoader.h"

#include <nlohmann/json.hpp>

using namespace game;

namespace app {

namespace {

// Searches depth first through objects and arrays for an object whose "$type" is exactly this
// string. Null and discarded values are not structured, so they simply give false. The is_string
// test must precede get_ref, which throws on another type.
bool HoldsType(const nlohmann::json& value, std::string_view type) {
    if (value.is_object()) {
        const auto found = value.find("$type");
        if (found != value.end() && found->is_string() && found->get_ref<const std::string&>() == type) return true;
    }
    if (!value.is_structured()) return false;
    return std::any_of(value.begin(), value.end(),
                       [type](const nlohmann::json& item) { return HoldsType(item, type); });
}

// Gives null for a file the source doesn't have, and a discarded value for malformed JSON, because
// the last argument turns exceptions off. Both fail the callers' type tests. The binary search
// relies on Files() being sorted.
nlohmann::json ParsedOrNull(const engine::ContentSource& source, const std::string& path) {
    const auto& files = source.Files();
    if (!std::binary_search(files.begin(), files.end(), path)) return nullptr;
    return nlohmann::json::parse(source.Read(path), nullptr, false);
}

// A boot scene with a GameSceneLoader loads the game's scene as soon as the publisher SDK
// is ready: without a scene at that build index the game throws on its first screen.
// (Malformed files are left to the content check, which names them.)
void CheckGameSceneIndex(const engine::ContentSource& source, std::vector<engine::ContentIssue>& issues) {
    const std::string list(engine::AssetDatabase::kSceneList);
    const nlohmann::json sceneList = ParsedOrNull(source, list);
    if (!sceneList.is_object() || !sceneList.contains("Scenes") || !sceneList["Scenes"].is_array()) return;
    const nlohmann::json& scenes = sceneList["Scenes"];
    const auto index = static_cast<std::size_t>(GameSceneLoader::GameSceneBuildIndex);
    // Index i needs at least i + 1 scenes, so a longer list has nothing to report. The first entry
    // is taken as the boot scene and must be a file name to be looked into.
    if (scenes.size() > index || scenes.empty() || !scenes[0].is_string()) return;
    if (!HoldsType(ParsedOrNull(source, scenes[0].get<std::string>()), "GameSceneLoader")) return;
    issues.push_back(
        {list, "/Scenes",
         fmt::format(
             "no scene at build index {}: the boot scene's GameSceneLoader loads it once the publisher SDK is ready",
             index)});
}

}  // namespace

std::vector<engine::ContentIssue> ValidateContent(const engine::ContentSource& source,
                                                  const std::optional<std::filesystem::path>& folder,
                                                  std::unique_ptr<engine::AssetDatabase>* loaded) {
    RegisterGameTypes();  // content names the game's types beside the engine's
    std::vector<engine::ContentIssue> issues;
    std::unique_ptr<engine::AssetDatabase> database;
    try {
        // The constructor does the checking. When it throws, database stays null and the
        // exception's issues become the list.
        database = std::make_unique<engine::AssetDatabase>(source);
    } catch (const engine::ContentError& e) {
        issues = e.Issues();
    }
    // Has to follow the try block, since the handler assigns to issues and would drop anything
    // added before.
    CheckGameSceneIndex(source, issues);
    // Content with no scene list has nothing the game could start (an empty or unrelated folder).
    const auto& files = source.Files();
    if (!std::binary_search(files.begin(), files.end(), std::string(engine::AssetDatabase::kSceneList)))
        issues.insert(issues.begin(), {"", "", "no scenes.json: nothing to play"});
    // Handed over only when no issue was found; otherwise the caller's pointer is left as it was.
    // A null `loaded` means that the caller wants only the issues.
    if (loaded && issues.empty()) *loaded = std::move(database);
    for (engine::ContentIssue& issue : issues) {
        // Named from where the command runs, so editors can open the file.
        if (folder)
            issue.file = issue.file.empty() ? folder->generic_string() : (*folder / issue.file).generic_string();
        if (issue.file.empty()) issue.file = source.Describe();
    }
    return issues;
}

int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // No option is accepted, so a word starting with '-' is a usage error and not a folder name.
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-"))) {
        err << "windcharge validate: expected at most one content folder\n" << UsageText("validate");
        return 2;
    }
    std::optional<std::filesystem::path> folder;
    if (!args.empty()) folder = args[0];
    std::unique_ptr<engine::ContentSource> source;
    try {
        source = OpenContent(folder);
    } catch (const engine::IoError& e) {
        // Content that can't be opened counts as a bad argument (2), apart from content that opens
        // but has problems (1).
        err << "windcharge validate: " << e.what() << "\n";
        return 2;
    }
    const std::vector<engine::ContentIssue> issues = ValidateContent(*source, folder);
    // The issues are the command's result, so they go to `out`, with the count after them; `err`
    // is only for usage and opening errors.
    for (const engine::ContentIssue& issue : issues) out << issue.ToString() << "\n";
    if (issues.empty()) {
        out << source->Describe() << ": no errors\n";
        return 0;
    }
    out << source->Describe() << ": " << issues.size() << (issues.size() == 1 ? " error\n" : " errors\n");
    return 1;
}

}  // namespace app
