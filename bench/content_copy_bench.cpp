// Copying a template: 30 scene objects with 60 components (beside their transforms),
// with references inside the copy, lists, strings, callbacks and shared settings.
// Goal: at most 10 microseconds per copy with 256 copies alive (median of repetitions),
// about what it costs with 16: objects and components come from pools by size.
//
// The argument is how many copies live under the level before it is reset (destroyed,
// outside the timing, and a frame passes, as between two levels of the game: without
// frames the world's per-frame lists would only ever grow): 16 is a level's worth of
// windmills; 256 leaves the allocator with a large heap of freed blocks, its slow case. BM_BuildByHand makes the same
// objects in code, for comparison: what the engine's object creation itself costs.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "AllocationCounter.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Settings : public Asset {
public:
    float Speed = 0;
    static void Describe(TypeBuilder<Settings>& type) { type.Base<Asset>().Asset().Field("Speed", &Settings::Speed); }
};

class Spinner : public Behaviour {
public:
    float speed = 0;
    glm::vec3 axis{0, 1, 0};
    Ref<Transform> target;
    AssetRef<Settings> settings;
    CallbackList onTurn;
    void Turn() {}
    static void Describe(TypeBuilder<Spinner>& type) {
        type.Base<Behaviour>()
            .Component()
            .Field("_speed", &Spinner::speed)
            .Field("_axis", &Spinner::axis)
            .Field("_target", &Spinner::target)
            .Field("_settings", &Spinner::settings)
            .Field("_onTurn", &Spinner::onTurn)
            .Method("Turn", &Spinner::Turn);
    }
};

class Marker : public Component {
public:
    int id = 0;
    SharedString label;
    PooledVector<Ref<GameObject>> neighbours;
    static void Describe(TypeBuilder<Marker>& type) {
        type.Base<Component>()
            .Component()
            .Field("Id", &Marker::id)
            .Field("Label", &Marker::label)
            .Field("Neighbours", &Marker::neighbours);
    }
};

// Root, 5 groups under it, 4 or 5 items under each group: 30 objects, 2 components each.
std::string TemplateText() {
    auto components = [](int i, const std::string& self, const std::string& other) {
        return fmt::format(
            R"([{{"$type": "Spinner", "_speed": {0}, "_axis": [0, 1, 0], "_target": "{1}", "_settings": "Settings.json",
                 "_onTurn": [{{"target": "{2}:Spinner", "method": "Turn"}}]}},
                {{"$type": "Marker", "Id": {0}, "Label": "Marker number {0}", "Neighbours": ["{1}", "{2}"]}}])",
            i, self, other);
    };
    int index = 0;
    std::string groups;
    for (int g = 0; g < 5; ++g) {
        std::string group = fmt::format("Root/Group{}", g);
        std::string items;
        for (int k = 0; k < (g == 0 ? 4 : 5); ++k) {
            std::string item = fmt::format("{}/Item{}", group, k);
            items += fmt::format(R"({}{{"name": "Item{}", "transform": {{"position": [{}, 0, 1]}}, "components": {}}})",
                                 k ? "," : "", k, k, components(++index, item, group));
        }
        groups += fmt::format(R"({}{{"name": "Group{}", "components": {}, "children": [{}]}})", g ? "," : "", g,
                              components(++index, group, "Root"), items);
    }
    return fmt::format(
        R"({{"$type": "Template", "root": {{"name": "Root", "tag": "Level", "components": {}, "children": [{}]}}}})",
        components(0, "Root", "Root/Group0"), groups);
}

void BM_CopyTemplate(benchmark::State& state) {
    TypeBuilder<Settings>("BenchSettings");
    TypeBuilder<Spinner>("Spinner");
    TypeBuilder<Marker>("Marker");
    MemoryContentSource source(std::map<std::string, std::string>{
        {"Settings.json", R"({"$type": "BenchSettings", "Speed": 2})"}, {"Level.json", TemplateText()}});
    AssetDatabase db(source);
    auto level = db.Get<Template>("Level.json");

    World world;
    Transform& parent = world.CreateGameObject("Levels").GetTransform();
    GameObject& probe = level->Instantiate(world, &parent);
    std::size_t objects = 0, components = 0;
    world.ForEachGameObject([&](GameObject& g) {
        if (g.GetTransform().IsChildOf(probe.GetTransform()) || &g == &probe) {
            ++objects;
            components += g.ComponentCount() - 1;
        }
    });
    if (objects != 30 || components != 60) state.SkipWithError("the template is not 30 objects with 60 components");
    world.DestroyImmediate(probe);

    std::vector<GameObject*> copies;
    copies.reserve(static_cast<std::size_t>(state.range(0)));
    long long allocations = 0;
    for (auto _ : state) {
        long long before = bench_support::allocations.load(std::memory_order_relaxed);
        copies.push_back(&level->Instantiate(world, &parent));
        allocations += bench_support::allocations.load(std::memory_order_relaxed) - before;
        if (copies.size() == copies.capacity()) {
            state.PauseTiming();
            for (GameObject* copy : copies) world.DestroyImmediate(*copy);
            copies.clear();
            world.Tick(1.0 / 60);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/copy"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_CopyTemplate)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same hierarchy made by hand in code, for comparison: what the engine's object
// creation costs before any template is involved.
void BM_BuildByHand(benchmark::State& state) {
    TypeBuilder<Spinner>("Spinner");
    World world;
    Transform& parent = world.CreateGameObject("Levels").GetTransform();
    auto dress = [&](GameObject& g, int i) {
        auto& s = g.AddComponent<Spinner>();
        s.speed = float(i);
        s.target = &g.GetTransform();
        s.onTurn.Add(Ref<Object>(&s), "Turn");
        auto& m = g.AddComponent<Marker>();
        m.id = i;
        m.label = "Marker number 12";
        m.neighbours = {Ref<GameObject>(&g), Ref<GameObject>(&g)};
    };
    std::vector<GameObject*> copies;
    copies.reserve(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        World::CreationBatch batch(world);
        GameObject& root = world.CreateGameObject("Root", &parent);
        dress(root, 0);
        for (int g = 0; g < 5; ++g) {
            GameObject& group = world.CreateGameObject("Group", &root.GetTransform());
            dress(group, g);
            for (int k = 0; k < (g == 0 ? 4 : 5); ++k) dress(world.CreateGameObject("Item", &group.GetTransform()), k);
        }
        copies.push_back(&root);
        if (copies.size() == copies.capacity()) {
            state.PauseTiming();
            for (GameObject* copy : copies) world.DestroyImmediate(*copy);
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BuildByHand)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
