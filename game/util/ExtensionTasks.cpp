// Extension's deferred work: a task run later on a behaviour's routine, and children
// destroyed at the end of the frame.
#include "game/util/Extension.h"

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

engine::Routine RunAfter(float delay, Extension::Task task) {
    co_await engine::Wait{delay};
    task();
}

}  // namespace

void Extension::Run(engine::Behaviour& behaviour, float delay, Task task) {
    if (!task)
        throw std::invalid_argument("Extension::Run: the task for '" + behaviour.GetGameObject().Name() + "' is empty");
    behaviour.StartRoutine(RunAfter(delay, std::move(task)));
}

void Extension::DestroyChildren(engine::Transform& transform, int keep) {
    // Destruction waits for the end of the frame, so the indices stay valid meanwhile.
    for (int i = static_cast<int>(transform.ChildCount()) - 1; i >= std::max(keep, 0); --i)
        transform.GetWorld().Destroy(transform.Child(static_cast<std::size_t>(i)).GetGameObject());
}

}  // namespace game
