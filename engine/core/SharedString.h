// SharedString: text that copies share instead of duplicating, for a component's authored
// text that every copy of a template copies (a label, a caption). Copying one takes no
// allocation; setting new text makes new shared text, and the copies that shared the old
// text keep it. Reading it is reading a std::string. Its copies may live on several threads.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SharedString {
public:
    SharedString() = default;
    explicit SharedString(std::string text)
        : _text(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedString& operator=(std::string text) { return *this = SharedString(std::move(text)); }

    const std::string& Str() const { return _text ? *_text : NoText(); }
    operator const std::string&() const { return Str(); }
    std::string_view View() const { return Str(); }
    bool Empty() const { return !_text; }
    std::size_t Size() const { return Str().size(); }

    bool operator==(const SharedString& other) const { return _text == other._text || View() == other.View(); }
    bool operator==(std::string_view other) const { return View() == other; }

private:
    static const std::string& NoText() {
        static const std::string none;
        return none;
    }
    // Null for empty text.
    std::shared_ptr<const std::string> _text;
};

}  // namespace engine
