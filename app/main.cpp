// windcharge: the game's executable.
//   windcharge play [--content DIR]    play the embedded content (or a content folder)
//   windcharge play --demo [--size WxH] [--gles] [--data-dir DIR]
//                                      the front end's demo scene in a window
//   windcharge run --headless --screenshot PATH [--size WxH] [--frames N] [--gles]
//                                      the demo scene rendered off-screen to a PNG
//   windcharge validate [DIR]          check a content folder (or the embedded content)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "FrontEndCommands.h"
#include "app/ContentSelection.h"
#include "app/ValidateCommand.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Scene.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace {

// Until the window exists, `play` runs the headless engine on a small demo scene.
class Spinner : public engine::Behaviour {
public:
    void Start() override { std::printf("  %s starts at t=%.2f\n", GetGameObject().Name().c_str(), GetWorld().GetTime().TimeNow()); }
    void Update() override { GetTransform().Rotate({0, 90.0f * GetWorld().GetTime().DeltaTime(), 0}); }
};

class Ticker : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Tick()); }

private:
    engine::Routine Tick() {
        for (int i = 1; i <= 3; ++i) {
            co_await engine::Wait(1.0f);
            auto* spinner = GetWorld().FindObjectOfType<Spinner>();
            std::printf("  second %d: the windmill faces %.0f degrees\n", i,
                        spinner ? spinner->GetTransform().EulerAngles().y : 0.0f);
        }
        GetWorld().Quit();
    }
};

int PlayDemo(const std::vector<std::string>& args) {
    std::optional<std::string> contentFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size()) {
            contentFolder = args[++i];
        } else {
            std::fprintf(stderr, "usage: windcharge play [--content DIR]\n");
            return 2;
        }
    }
    auto source = app::OpenContent(contentFolder);
    engine::AssetDatabase content(*source);
    std::printf("%s: %zu asset%s\n", source->Describe().c_str(), content.Count(), content.Count() == 1 ? "" : "s");

    engine::World world;
    content.RegisterScenes(world);
    // Until the game's scenes are authored, an empty scene list plays the demo scene.
    if (content.Get<engine::SceneList>(engine::AssetDatabase::kSceneList)->Scenes.empty())
        world.RegisterScene(0, "Demo", [](engine::World& w) {
            w.CreateGameObject("Windmill").AddComponent<Spinner>();
            w.CreateGameObject("Clock").AddComponent<Ticker>();
        });
    world.LoadSceneNow(0);
    std::printf("Windcharge: headless engine, scene '%s'\n", world.ActiveSceneName().c_str());
    int frames = engine::HeadlessRunner::Run(world, 60 * 10, 1.0 / 60);
    std::printf("ran %d frames, %.2f s of game time\n", frames, world.GetTime().TimeNow());
    return 0;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: windcharge play [--content DIR]\n"
                 "       windcharge play --demo [--size WxH] [--gles] [--data-dir DIR]\n"
                 "       windcharge run --headless --screenshot PATH [--size WxH] [--frames N] [--gles]\n"
                 "       windcharge validate [DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string command = argv[1];
    try {
        // Content names the game's types: every command that reads it must know them.
        RegisterGameTypes();
        std::vector<std::string> rest(argv + 2, argv + argc);
        if (command == "play") {
            if (std::find(rest.begin(), rest.end(), "--demo") != rest.end()) return PlayFrontEndDemo(rest);
            return PlayDemo(rest);
        }
        if (command == "run") return RunHeadless(rest);
        if (command == "validate") return app::RunValidate(rest, std::cout, std::cerr);
        std::fprintf(stderr, "windcharge: unknown command '%s'\n", command.c_str());
        Usage();
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "windcharge: %s\n", e.what());
        return 1;
    }
}
