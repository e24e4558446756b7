// Fuzzes the parser of scripted runs: any text is a Script or a ScriptError whose
// line and column lie inside the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/scripting/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        scripting::Script script = scripting::Script::Parse(text, "fuzz");
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        for (const scripting::Command& command : script.Commands())
            if (command.line < 1 || command.line > lines) std::abort();
    } catch (const scripting::ScriptError& error) {
        if (error.Line() < 1 || error.Column() < 1 || static_cast<std::size_t>(error.Column()) > size + 1) {
            std::fprintf(stderr, "error outside the text: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
