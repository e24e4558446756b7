#include "app/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/ContentSelection.h"
#include "app/Usage.h"
#include "engine/content/AssetDatabase.h"
#include "engine/io/FileIO.h"
#include "game/GameTypes.h"

using namespace game;

namespace app {

std::vector<engine::ContentIssue> ValidateContent(const engine::ContentSource& source,
                                                  const std::optional<std::filesystem::path>& folder) {
    RegisterGameTypes();  // content names the game's types beside the engine's
    std::vector<engine::ContentIssue> issues = engine::AssetDatabase::Check(source);
    // Content with no scene list has nothing the game could start (an empty or unrelated folder).
    const auto& files = source.Files();
    if (!std::binary_search(files.begin(), files.end(), std::string(engine::AssetDatabase::kSceneList)))
        issues.insert(issues.begin(), {"", "", "no scenes.json: nothing to play"});
    for (engine::ContentIssue& issue : issues) {
        // Named from where the command runs, so editors can open the file.
        if (folder) issue.file = issue.file.empty() ? folder->generic_string() : (*folder / issue.file).generic_string();
        if (issue.file.empty()) issue.file = source.Describe();
    }
    return issues;
}

int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
        err << "windcharge validate: " << e.what() << "\n";
        return 2;
    }
    const std::vector<engine::ContentIssue> issues = ValidateContent(*source, folder);
    for (const engine::ContentIssue& issue : issues) out << issue.ToString() << "\n";
    if (issues.empty()) {
        out << source->Describe() << ": no errors\n";
        return 0;
    }
    out << source->Describe() << ": " << issues.size() << (issues.size() == 1 ? " error\n" : " errors\n");
    return 1;
}

}  // namespace app
