// TweenTrace: plays a tween in a fresh seeded world and records a value of its target
// every frame, so two ways of building a motion can be compared frame by frame.
#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

struct TraceTarget {
    engine::World& world;
    engine::Transform& transform;
    engine::RectTransform& rect;
};

// `build` makes the tween on the target; `sample` reads what is recorded each frame.
inline std::vector<glm::vec3> TraceTween(const std::function<void(TraceTarget&)>& build,
                                         const std::function<glm::vec3(TraceTarget&)>& sample, int frames = 30,
                                         double step = 0.05) {
    engine::WorldOptions options;
    options.seed = 11;
    engine::World world(options);
    engine::GameObject& object = world.CreateGameObject("Traced");
    object.GetTransform().SetPosition({1, 2, 3});
    object.GetTransform().SetEulerAngles({10, 20, 30});
    TraceTarget target{world, object.GetTransform(), object.AddComponent<engine::RectTransform>()};
    target.rect.anchoredPosition = {4, 5};
    build(target);
    std::vector<glm::vec3> trace;
    for (int i = 0; i < frames; ++i) {
        world.Tick(step);
        trace.push_back(sample(target));
    }
    return trace;
}

inline glm::vec3 LocalPositionOf(TraceTarget& t) { return t.transform.LocalPosition(); }
inline glm::vec3 PositionOf(TraceTarget& t) { return t.transform.Position(); }
inline glm::vec3 LocalScaleOf(TraceTarget& t) { return t.transform.LocalScale(); }
inline glm::vec3 LocalEulerOf(TraceTarget& t) { return t.transform.LocalEulerAngles(); }
inline glm::vec3 ForwardOf(TraceTarget& t) { return t.transform.Forward(); }
inline glm::vec3 AnchoredPositionOf(TraceTarget& t) { return {t.rect.anchoredPosition, 0}; }

}  // namespace testing_support
