// ReloadOverlay: the panel a `--watch` game shows while the content folder has errors: what
// is wrong, file by file (FILE:POINTER: message), and that the game plays on with the last
// good content. It exists only with --watch and is gone once the folder is good again.
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {
class UiRenderer;
class GlyphQuadBuilder;
}  // namespace platform

namespace app {

class ReloadOverlay {
public:
    // At most this many problems are listed; the rest are counted.
    static constexpr std::size_t kMaxShown = 4;

    // Nothing when `problems` is empty.
    static void Draw(const std::vector<std::string>& problems, platform::UiRenderer& ui,
                     platform::GlyphQuadBuilder& text, glm::ivec2 viewport);

    // `message` broken at spaces into lines that `fits`; a word too long for a line (a
    // path) is cut after a '/' where it can be, else where it must.
    template <class Fits>
    static std::vector<std::string> Wrap(const std::string& message, Fits fits);
};

template <class Fits>
std::vector<std::string> ReloadOverlay::Wrap(const std::string& message, Fits fits) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t end = message.find(' ', at);
        if (end == std::string::npos) end = message.size();
        std::string word = message.substr(at, end - at);
        at = end + 1;
        std::string tried = line;
        if (!tried.empty()) tried += ' ';
        tried += word;
        if (fits(tried)) {
            line = std::move(tried);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // A word wider than the panel (a long path) is cut where it must be.
        while (!word.empty() && !fits(word)) {
            std::size_t cut = word.size() - 1;
            while (cut > 1 && !fits(word.substr(0, cut))) --cut;
            const std::size_t slash = word.rfind('/', cut - 1);
            if (slash != std::string::npos && slash > 0) cut = slash + 1;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = std::move(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace app
