/*
 * Turns content issues into text and joins them, under a count, into the message of the exception
 * that carries them.
 */
#include "engine/content/ContentIssue.h"

namespace engine {

std::string ContentIssue::ToString() const {
    std::string out = file;
    if (!pointer.empty()) out += ":" + pointer;
    return out + ": " + message;
}

namespace {
std::string Summary(const std::vector<ContentIssue>& issues) {
    std::string out = issues.size() == 1 ? "1 content error" : std::to_string(issues.size()) + " content errors";
    for (const ContentIssue& issue : issues) out += "\n" + issue.ToString();
    return out;
}
}  // namespace

// The base is initialised first, so Summary reads the issues before they are moved away.
ContentError::ContentError(std::vector<ContentIssue> issues)
    : std::runtime_error(Summary(issues)), _issues(std::move(issues)) {}

}  // namespace engine
