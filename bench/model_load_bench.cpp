// Start-up cost of the models: reading every embedded .glb into meshes (what the models
// add to a start), and loading the whole embedded content for comparison.
// Goal: the models add under 100 ms to start-up (median of repetitions).
#include <benchmark/benchmark.h>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EmbeddedContent.h"
#include "engine/render/ModelReader.h"

namespace {

void BM_ReadEveryModel(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> models;
    for (const engine::EmbeddedFile& f : engine::EmbeddedContentFiles())
        if (std::string_view(f.path).ends_with(".glb"))
            models.emplace_back(f.path, std::string(reinterpret_cast<const char*>(f.data), f.size));
    for (auto _ : state) {
        std::vector<engine::ContentIssue> issues;
        for (const auto& [path, bytes] : models)
            benchmark::DoNotOptimize(engine::ModelReader::Read(bytes, path, issues));
    }
    state.counters["models"] = static_cast<double>(models.size());
}
BENCHMARK(BM_ReadEveryModel)->Unit(benchmark::kMillisecond);

void BM_LoadEmbeddedContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::LoadPlayContent(std::nullopt));
}
BENCHMARK(BM_LoadEmbeddedContent)->Unit(benchmark::kMillisecond);

}  // namespace
