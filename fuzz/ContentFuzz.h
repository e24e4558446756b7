// What both content harnesses do with one fuzzed file placed among fixed, valid files
// of a small content source in memory: load and check everything. Content with problems
// must come back as a ContentError whose issues each name a file of the source; content
// that loads must build every scene and copy every template into a world. Any other
// exception or a sanitizer report is a finding.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/Scene.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "support/ContentFixtures.h"

namespace fuzzing {

inline void RegisterContentFuzzTypes() {
    static const bool once = [] {
        game::RegisterGameTypes();
        content_fixtures::RegisterFixtureTypes();
        return true;
    }();
    (void)once;
}

[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

inline void CheckContent(std::map<std::string, std::string> files) {
    RegisterContentFuzzTypes();
    engine::MemoryContentSource source(std::move(files));
    try {
        engine::AssetDatabase database(source);
        engine::World world;
        for (const std::string& path : database.Paths()) {
            if (!database.Contains(path)) Finding("listed asset '" + path + "' is not there");
            try {
                database.Get<engine::Scene>(path)->Build(world);
                continue;
            } catch (const std::invalid_argument&) {
            }
            try {
                database.Get<engine::Template>(path)->Instantiate(world);
            } catch (const std::invalid_argument&) {
            }
        }
        world.Tick(1.0f / 60);
    } catch (const engine::ContentError& error) {
        for (const engine::ContentIssue& issue : error.Issues()) {
            if (issue.message.empty()) Finding("an issue without a message in " + issue.file);
            bool known = issue.file.empty();
            for (const std::string& file : source.Files()) known = known || file == issue.file;
            if (!known)
                Finding("an issue names '" + issue.file + "', which is not a file of the content: " + issue.ToString());
        }
    }
}

}  // namespace fuzzing
