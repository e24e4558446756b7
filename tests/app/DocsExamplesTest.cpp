// Every example in the docs runs: scripts (```wcs) play on the embedded content, recordings
// (```wcr) read and replay, every command line the docs show names only options its command
// has, and the example dump has the keys a real dump has.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrontEndCommands.h"
#include "app/Usage.h"
#include "app/scripting/Recording.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "support/TempFolder.h"

namespace {

// One fenced block: the name of its file without the folder, what follows the opening fence, and
// the lines between the fences with their newlines.
struct Block {
    std::string file;
    std::string language;
    std::string text;
};

// Collects the fenced blocks of the README and of the .md files directly in the docs folder.
// Whether a block is open is tracked per file, so an unclosed one does not run on into the next.
std::vector<Block> Blocks() {
    std::vector<std::filesystem::path> files{std::filesystem::path(WC_SOURCE_DIR) / "README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(WC_DOCS_DIR))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    std::vector<Block> blocks;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        Block* open = nullptr;
        while (std::getline(in, line)) {
            // A fence must start in the first column; an indented one is taken as ordinary text.
            if (line.starts_with("```")) {
                if (open) {
                    open = nullptr;
                } else {
                    // "```wcs" gives the language "wcs", and a bare fence an empty one. Adding a
                    // block may move the vector's elements, so the pointer is taken anew after it;
                    // none is added while a block is open.
                    blocks.push_back({file.filename().string(), line.substr(3), {}});
                    open = &blocks.back();
                }
            } else if (open) {
                open->text += line + "\n";
            }
        }
    }
    return blocks;
}

std::vector<Block> BlocksIn(const std::string& language) {
    std::vector<Block> out;
    for (Block& b : Blocks())
        if (b.language == language) out.push_back(b);
    return out;
}

}  // namespace

TEST(DocsExamples, EveryScriptRunsOnTheEmbeddedContent) {
    const auto scripts = BlocksIn("wcs");
    // Without this the loop would pass on no examples at all, for instance after the fence's
    // language was renamed.
    ASSERT_FALSE(scripts.empty());
    for (const Block& block : scripts) {
        testing_support::TempFolder folder;
        const std::string script = folder.File("example.wcs"), dump = folder.File("dump.json");
        engine::FileIO::WriteTextAtomic(script, block.text);
        engine::LogCapture quiet;
        ASSERT_EQ(RunHeadless({"--headless", "--script", script, "--dump", dump}), 0) << block.file << ":\n"
                                                                                      << block.text;
        // An example that says it merges windmills is held to it: one windmill must be left, at
        // level 2. Rewording that phrase in the docs drops this check.
        if (block.text.find("merge them") != std::string::npos) {
            const auto state = nlohmann::json::parse(engine::FileIO::ReadText(dump));
            ASSERT_EQ(state["windmills"].size(), 1u) << "the two merged into one: " << state.dump();
            EXPECT_EQ(state["windmills"][0]["level"], 2);
        }
    }
}

TEST(DocsExamples, EveryRecordingReadsAndReplays) {
    const auto recordings = BlocksIn("wcr");
    ASSERT_FALSE(recordings.empty());
    for (const Block& block : recordings) {
        // Parsing on its own first tells a recording that cannot be read from one that reads but
        // does not replay.
        EXPECT_NO_THROW(scripting::Recording::Parse(block.text, block.file)) << block.text;
        testing_support::TempFolder folder;
        engine::FileIO::WriteTextAtomic(folder.File("r.wcr"), block.text);
        engine::LogCapture quiet;
        EXPECT_EQ(RunHeadless({"--headless", "--replay", folder.File("r.wcr")}), 0) << block.file;
    }
}

TEST(DocsExamples, EveryCommandLineNamesOnlyOptionsOfItsCommand) {
    // Group 1 is the command and group 2 the rest of its line up to a #. So "windcharge run
    // --headless # quick" gives "run" and " --headless ", and words in a trailing shell comment
    // are not taken for options.
    const std::regex command(R"((?:^|\s)(?:build/app/)?windcharge (play|run|simulate|validate)\b([^\n#]*))");
    const std::regex option(R"(--[a-z][a-z-]*)");
    int seen = 0;
    for (const Block& block : Blocks()) {
        for (std::sregex_iterator it(block.text.begin(), block.text.end(), command), end; it != end; ++it) {
            ++seen;
            // Both are named copies because the option iterator below keeps pointing into the
            // string it searches, which has to outlive the loop.
            const std::string name = (*it)[1], rest = (*it)[2];
            const std::string usage = app::UsageText(name);
            for (std::sregex_iterator o(rest.begin(), rest.end(), option); o != end; ++o)
                EXPECT_NE(usage.find(o->str()), std::string::npos)
                    << block.file << ": 'windcharge " << name << "' has no option " << o->str();
        }
    }
    // Guards the pattern itself: if it stopped matching the docs, the loops above would check
    // nothing and still pass.
    EXPECT_GT(seen, 5);
}

TEST(DocsExamples, TheExampleDumpHasTheKeysOfARealOne) {
    std::vector<Block> dumps;
    for (const Block& b : BlocksIn("json"))
        if (b.file == "scripting.md") dumps.push_back(b);
    ASSERT_EQ(dumps.size(), 1u);
    testing_support::TempFolder folder;
    engine::LogCapture quiet;
    ASSERT_EQ(RunHeadless({"--headless", "--dump", folder.File("d.json")}), 0);
    const auto real = nlohmann::json::parse(engine::FileIO::ReadText(folder.File("d.json")));
    const auto shown = nlohmann::json::parse(dumps[0].text);
    std::vector<std::string> realKeys, shownKeys;
    // Compares the names at the top level, not the values or nested keys. The parsed objects hold
    // their keys sorted, so the order they are written in the docs makes no difference.
    for (auto& [key, _] : real.items()) realKeys.push_back(key);
    for (auto& [key, _] : shown.items()) shownKeys.push_back(key);
    EXPECT_EQ(shownKeys, realKeys);
}
