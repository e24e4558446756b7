// ContentIssue and ContentError: one problem found in authored content, named by its
// file and the JSON pointer of the field, and the exception that carries every problem
// of a load at once.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ContentIssue {
    std::string file;     // path inside the content folder; empty for the folder itself
    std::string pointer;  // JSON pointer (RFC 6901) of the field; empty for the whole file
    std::string message;

    // "FILE:POINTER: message", or "FILE: message" for the whole file.
    std::string ToString() const;
    friend bool operator==(const ContentIssue&, const ContentIssue&) = default;
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentIssue> issues);
    const std::vector<ContentIssue>& Issues() const { return _issues; }

private:
    std::vector<ContentIssue> _issues;
};

}  // namespace engine
