// Physics: one step with 200 moving colliders and 50 triggers (contacts beginning and
// ending all the time), and ray casts against that scene from a camera above it.
// Goals: a step under 50 microseconds, a ray under 200 ns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class ContactCounter : public Behaviour {
public:
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// A board 60 x 60: a ground box, 50 trigger zones on a grid, 200 pieces (bodies with a
// box or a sphere) that circle over it.
struct Scene {
    World world;
    std::vector<Transform*> movers;
    std::vector<glm::vec3> anchors;
    float phase = 0;

    Scene() {
        Random random(11);
        auto& ground = world.CreateGameObject("Ground");
        ground.GetTransform().SetLocalScale({60, 1, 60});
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>();
        for (int i = 0; i < 50; ++i) {
            auto& zone = world.CreateGameObject("Zone");
            const int row = i / 10;  // ten zones a row
            zone.GetTransform().SetPosition({-25.0f + float(i % 10) * 5.5f, 0.5f, -22.0f + float(row) * 11.0f});
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({3, 1, 3});
            zone.AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 200; ++i) {
            auto& piece = world.CreateGameObject("Piece");
            piece.AddComponent<Rigidbody>();
            if (i % 2 == 0)
                piece.AddComponent<BoxCollider>().SetSize({1, 1, 1});
            else
                piece.AddComponent<SphereCollider>().SetRadius(0.5f);
            glm::vec3 anchor{random.Range(-28.0f, 28.0f), 0.5f, random.Range(-28.0f, 28.0f)};
            piece.GetTransform().SetPosition(anchor);
            piece.GetTransform().SetLocalEulerAngles({0, random.Range(0.0f, 360.0f), 0});
            movers.push_back(&piece.GetTransform());
            anchors.push_back(anchor);
        }
        for (int i = 0; i < 10; ++i) Move();
    }

    // Every piece circles its anchor, 2 units across, so it wanders in and out of zones.
    void Move() {
        phase += 0.05f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            float a = phase + float(i);
            movers[i]->SetPosition(anchors[i] + glm::vec3(std::cos(a), 0, std::sin(a)) * 2.0f);
        }
        world.Get<Physics>().Step();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    long long before = bench_support::allocations.load();
    std::size_t contacts = 0;
    for (auto _ : state) {
        scene.Move();
        contacts += scene.world.Get<Physics>().ContactCount();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
    state.counters["contacts"] = benchmark::Counter(double(contacts) / double(state.iterations()));
}

// The moves alone, to read the step's own share off BM_PhysicsStep.
void BM_MovesOnly(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.phase += 0.05f;
        for (std::size_t i = 0; i < scene.movers.size(); ++i) {
            float a = scene.phase + float(i);
            scene.movers[i]->SetPosition(scene.anchors[i] + glm::vec3(std::cos(a), 0, std::sin(a)) * 2.0f);
        }
        benchmark::DoNotOptimize(scene.movers[0]->LocalToWorld());
    }
}

void BM_Raycasts(benchmark::State& state) {
    Scene scene;
    Physics& physics = scene.world.Get<Physics>();
    Random random(5);
    std::vector<Ray> rays;
    const glm::vec3 camera{0, 30, -40};
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 target{random.Range(-30.0f, 30.0f), 0, random.Range(-30.0f, 30.0f)};
        rays.push_back({camera, target - camera});
    }
    long long before = bench_support::allocations.load();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) hits += physics.Raycast(ray, 200).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs"] = benchmark::Counter(double(bench_support::allocations.load() - before));
    state.counters["per_ray"] = benchmark::Counter(
        double(rays.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PhysicsStep);
BENCHMARK(BM_MovesOnly);
BENCHMARK(BM_Raycasts);
