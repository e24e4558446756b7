// windcharge validate [DIR]: checks a content folder (the embedded content without DIR)
// and prints every problem as FILE:POINTER: message, FILE relative to where the command
// runs. Exit status: 0 clean, 1 when there is any problem, 2 for a usage error or a
// folder that is not there.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/ContentIssue.h"

namespace engine {
class AssetDatabase;
class ContentSource;
}  // namespace engine

namespace app {

// Every problem of `source` as the command reports it, each file named from where the
// command runs (inside `folder` when one is given). Live reload checks with it too, and
// plays what the check loaded: given `loaded`, content with no problem is left there.
std::vector<engine::ContentIssue> ValidateContent(const engine::ContentSource& source,
                                                  const std::optional<std::filesystem::path>& folder,
                                                  std::unique_ptr<engine::AssetDatabase>* loaded = nullptr);

// `args` are the words after "validate".
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
