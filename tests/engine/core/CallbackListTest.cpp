/*
 * Checks that a CallbackList runs plain code and methods named by text in the order they were
 * added, and passes over a target that is gone. Methods are found by their registered name, so
 * each test calls Describe before it invokes a list.
 */
#include "engine/core/CallbackList.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Bell : public Behaviour {
public:
    int rung = 0;
    void Ring() { ++rung; }
};

void Describe() {
    TypeBuilder<Behaviour>("Behaviour");
    TypeBuilder<Bell>("Bell").Base<Behaviour>().Component().Method("Ring", &Bell::Ring);
}

}  // namespace

TEST(CallbackList, InvokesInOrderAndSkipsDestroyedTargets) {
    Describe();
    World world;
    auto& first = world.CreateGameObject("First").AddComponent<Bell>();
    auto& second = world.CreateGameObject("Second").AddComponent<Bell>();
    std::vector<std::string> order;
    CallbackList list;
    list.Add([&] { order.push_back("code"); });
    list.Add(first, "Ring");
    list.Add(second, "Ring");
    list.Add([&] { order.push_back("after:" + std::to_string(second.rung)); });

    list.Invoke();
    EXPECT_EQ(first.rung, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"code", "after:1"}));

    world.DestroyImmediate(first.GetGameObject());
    order.clear();
    // The first bell is destroyed but its entry was never removed; the second still rings, going
    // from 1 to 2.
    list.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"code", "after:2"}));
}

TEST(CallbackList, AnUnknownMethodNamesTheTypeAndMethod) {
    Describe();
    World world;
    auto& bell = world.CreateGameObject("B").AddComponent<Bell>();
    CallbackList list;
    // Add accepts the unknown name. It stands outside the try block, so the error has to come from
    // Invoke.
    list.Add(bell, "Chime");
    try {
        list.Invoke();
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "callback: type Bell has no method 'Chime'");
    }
}
