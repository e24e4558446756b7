/*
 * Checks the animator by building small clips and controllers in code, ticking a World in fixed
 * steps and reading back what was written to transforms, renderers and components. Setters such as
 * SetTrigger only change parameters; a Tick then takes a transition, advances the state's clip and
 * applies its curves and events. Many tests share PopOnMerge, which rests in Idle, plays Pop on a
 * trigger and returns by itself. Controllers name states and parameters by text, the animator
 * takes their hashes. Component properties and event methods must be registered before the Tick
 * that uses them.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

const int Merge = Animator::StringToHash("Merge");
const int Pop = Animator::StringToHash("Pop");
const int Idle = Animator::StringToHash("Idle");

// The scale rises from 1 to 1.3 at 0.2 s and falls back to 1 at 0.4 s, linear between the keys, so
// 0.1 s gives 1.15. With no length given, the last key ends the clip. Each call makes a new clip,
// which a test may alter freely.
std::shared_ptr<AnimationClip> ScalePop() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pop";
    clip->curves.push_back({.property = AnimatedProperty::LocalScale,
                            .keys = {{0, {1, 1, 1, 0}}, {0.2f, {1.3f, 1.3f, 1.3f, 0}}, {0.4f, {1, 1, 1, 0}}}});
    return clip;
}

// The windmill's shape: idle until "Merge", then the pop, then idle again.
std::shared_ptr<AnimatorController> PopOnMerge(const std::shared_ptr<AnimationClip>& pop = ScalePop()) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "WindmillAnimator";
    // The first state added is the default one. OnTrigger adds a transition from any state, Pop
    // itself included, which is what lets a second trigger restart the pop.
    c->AddTrigger("Merge").AddState("Idle").AddState("Pop", pop).OnTrigger("Merge", "Pop");
    // Has no condition and needs none: the end of Pop's clip is what lets it through.
    c->AddTransition({.from = "Pop", .to = "Idle", .afterClip = true});
    return c;
}

// Gives each test a world of its own, so game time starts at 0 and no animator is left from
// another test.
class Animated : public ::testing::Test {
protected:
    // The world owns the object and its animator; the reference is good until the object is
    // destroyed. The controller is set after the component exists and may be null.
    Animator& Make(std::shared_ptr<const AnimatorController> controller, std::string name = "Windmill") {
        auto& animator = world.CreateGameObject(std::move(name)).AddComponent<Animator>();
        animator.controller = std::move(controller);
        return animator;
    }
    float ScaleX(const Animator& a) const { return a.GetTransform().LocalScale().x; }
    World world;
};

}  // namespace

TEST_F(Animated, ATriggerPlaysAClipThatChangesTheScaleOverTime) {
    Animator& animator = Make(PopOnMerge());
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Idle));
    EXPECT_FLOAT_EQ(ScaleX(animator), 1);

    // Nothing moves yet. The next Tick takes the transition and advances the new clip in the same
    // step, so the first scale read is that of 0.1 s: 1 + 0.3 / 2 = 1.15.
    animator.SetTrigger(Merge);
    std::vector<float> scales;
    // Four ticks play the 0.4 s of the clip, and the fifth leaves room for the return to Idle.
    for (int frame = 0; frame < 5; ++frame) {
        world.Tick(0.1);
        scales.push_back(ScaleX(animator));
    }
    EXPECT_NEAR(scales[0], 1.15f, 1e-4f);
    EXPECT_NEAR(scales[1], 1.30f, 1e-4f);
    EXPECT_NEAR(scales[2], 1.15f, 1e-4f);
    EXPECT_NEAR(scales[3], 1.00f, 1e-4f);
    EXPECT_TRUE(animator.IsInState(Idle)) << "back to idle once the pop has played";
    EXPECT_FALSE(animator.IsTriggerSet(Merge)) << "the transition used the trigger up";

    // An ended clip writes nothing more: the game's own scale change stays.
    animator.GetTransform().SetLocalScale(glm::vec3(2));
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(ScaleX(animator), 2);
}

// The game asks before it sets what content may leave out (a windmill's "Held").
TEST_F(Animated, ItTellsWhichParametersItsControllerHas) {
    Animator& animator = Make(PopOnMerge());
    EXPECT_TRUE(animator.HasParameter(Merge));
    EXPECT_FALSE(animator.HasParameter(Animator::StringToHash("Held")));
    Animator& bare = Make(nullptr, "Bare");
    EXPECT_FALSE(bare.HasParameter(Merge));
    // With a controller this would throw for an unknown name. Without one, setting a parameter is
    // what creates it.
    bare.SetTrigger(Merge);
    EXPECT_TRUE(bare.HasParameter(Merge)) << "without a controller, what the game set";
}

TEST_F(Animated, ATriggerSetTwiceDuringThePopRestartsItFromAnyState) {
    Animator& animator = Make(PopOnMerge());
    animator.SetTrigger(Merge);
    // One step of 0.2 s lands on the middle key, the peak of the pop.
    world.Tick(0.2);
    EXPECT_NEAR(ScaleX(animator), 1.3f, 1e-4f);
    animator.SetTrigger(Merge);
    world.Tick(0.1);
    EXPECT_NEAR(ScaleX(animator), 1.15f, 1e-4f) << "restarted: 0.1 s into the pop";
    // This is the check that proves the restart: a pop that had played on would be at 0.3 s, where
    // the scale is 1.15 as well.
    EXPECT_NEAR(animator.CurrentStateTime(), 0.1f, 1e-5f);
}

TEST_F(Animated, AClipKeysAChildByPath) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Spin";
    clip->loop = true;
    // The path is relative to the animator's own object, with child names joined by "/".
    clip->curves.push_back({.path = "Body/Blade",
                            .property = AnimatedProperty::LocalPosition,
                            .keys = {{0, {0, 0, 0, 0}}, {1, {0, 4, 0, 0}}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Spin", clip);
    Animator& animator = Make(controller);
    // The children are made after the controller is set. That works because the path is looked up
    // only when the animator is ticked.
    auto& body = world.CreateGameObject("Body", &animator.GetTransform());
    auto& blade = world.CreateGameObject("Blade", &body.GetTransform());
    for (int i = 0; i < 5; ++i) world.Tick(0.25);  // 1.25 s: a quarter into the second loop
    EXPECT_NEAR(blade.GetTransform().LocalPosition().y, 1, 1e-4f);
}

TEST_F(Animated, AMissingPathIsNamed) {
    auto clip = ScalePop();
    // No child has this name. Neither setting the controller nor the trigger fails; the error
    // comes from the Tick that starts to play the clip.
    clip->curves[0].path = "Propeller";
    Animator& animator = Make(PopOnMerge(clip));
    animator.SetTrigger(Merge);
    try {
        world.Tick(0.1);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "animator on 'Windmill' (controller 'WindmillAnimator'): clip 'Pop' animates 'Propeller', which "
                     "is not there");
    }
}

// --- damped floats ---------------------------------------------------------------

TEST_F(Animated, ADampedFloatApproachesItsTargetSmoothlyAndSlowerForALongerDampingTime) {
    const int blend = Animator::StringToHash("AtmosphereBlend");
    // Both animators use this one controller, yet their values drift apart below: a controller
    // declares parameters, and each animator holds its own values.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("AtmosphereBlend");
    Animator& quick = Make(controller, "Quick");
    Animator& slow = Make(controller, "Slow");
    // The world is not ticked in this test. Each SetFloat call moves the value one step of dt
    // towards the target, so the caller has to repeat it every frame.
    const float dt = 1.0f / 60;
    float lastQuick = 0, lastSlow = 0;
    // 600 frames of 1/60 s make ten seconds.
    for (int frame = 1; frame <= 600; ++frame) {
        quick.SetFloat(blend, 4, 3, dt);
        slow.SetFloat(blend, 4, 10, dt);
        float q = quick.GetFloat(blend), s = slow.GetFloat(blend);
        ASSERT_GT(q, lastQuick) << "frame " << frame << ": it keeps moving towards the target";
        ASSERT_LE(q, 4) << "frame " << frame << ": it never overshoots";
        ASSERT_LT(s, q) << "frame " << frame << ": the longer damping time is behind";
        ASSERT_GT(s, lastSlow);
        lastQuick = q;
        lastSlow = s;
    }
    EXPECT_GT(lastQuick, 3.5f) << "ten seconds with a damping time of 3 get close";
    EXPECT_LT(lastSlow, 3.5f);

    // From rest it speeds up, then eases in: the last steps are the smallest.
    quick.SetFloat(blend, 0);
    // The plain SetFloat before this has to leave the value at rest. Speed left over from the
    // climb towards 4 would show up in the first step.
    std::vector<float> steps;
    for (int i = 0; i < 600; ++i) {
        float before = quick.GetFloat(blend);
        quick.SetFloat(blend, 1, 1, dt);
        steps.push_back(quick.GetFloat(blend) - before);
    }
    float largest = *std::max_element(steps.begin(), steps.end());
    // A plain exponential approach would fail here, since its first step is its largest.
    EXPECT_GT(largest, 10 * steps.front()) << "no jump at the start";
    EXPECT_GT(largest, 10 * steps.back()) << "no jump at the end";
    EXPECT_NEAR(quick.GetFloat(blend), 1, 1e-3f);

    // A damping time of 0 is a valid input and means no smoothing at all.
    quick.SetFloat(blend, 2, 0, dt);
    EXPECT_FLOAT_EQ(quick.GetFloat(blend), 2) << "no damping time sets it at once";
}

TEST_F(Animated, ADampedFloatComesBackDownWhenTheTargetDrops) {
    const int blend = Animator::StringToHash("AtmosphereBlend");
    auto controller = std::make_shared<AnimatorController>();
    // The second argument is the value the parameter starts with, so the fall begins at 3 without
    // a call to set it.
    controller->AddFloat("AtmosphereBlend", 3);
    Animator& animator = Make(controller);
    // One second at a damping time of 0.5 s. The value must come below 0.5 without swinging under
    // the target of 0.
    for (int i = 0; i < 60; ++i) animator.SetFloat(blend, 0, 0.5f, 1.0f / 60);
    EXPECT_GE(animator.GetFloat(blend), 0);
    EXPECT_LT(animator.GetFloat(blend), 0.5f);
}

// --- states played by id --------------------------------------------------------------

TEST_F(Animated, StatesPlayedByIdKeyTheirLookThroughTheRendererNotTheMaterial) {
    const int locked = Animator::StringToHash("Locked"), next = Animator::StringToHash("Next"),
              unlocked = Animator::StringToHash("Unlocked");
    const int tint = Animator::StringToHash("_Color");
    // Makes a clip with a single key at time 0, so the colour is the same however long the state
    // has played.
    auto look = [](std::string name, Color color) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = std::move(name);
        clip->curves.push_back({.property = AnimatedProperty::MaterialColor, .name = "_Color", .keys = {{0, color}}});
        return clip;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Station";
    controller->AddState("Locked", look("Locked", {0.3f, 0.3f, 0.3f, 1}))
        .AddState("Next", look("Next", {1, 1, 0, 1}))
        .AddState("Unlocked", look("Unlocked", {0, 1, 0, 1}));
    Animator& animator = Make(controller, "Station");
    auto& renderer = animator.GetGameObject().AddComponent<MeshRenderer>();
    // A material that other renderers could share. The animated colour must show only in what the
    // renderer resolves, with the material left white.
    auto body = std::make_shared<Material>();
    body->properties.SetColor(tint, {1, 1, 1, 1});
    renderer.sharedMaterials = {body};

    // Play changes the state at once, without a transition or a Tick, but the colour is written
    // only by the Tick that follows.
    animator.Play(next);
    EXPECT_TRUE(animator.IsInState(next)) << "the state changes at once";
    world.Tick(0.1);
    EXPECT_EQ(renderer.Resolve(0).GetColor(tint), Color(1, 1, 0, 1));
    animator.Play(unlocked);
    world.Tick(0.1);
    EXPECT_EQ(renderer.Resolve(0).GetColor(tint), Color(0, 1, 0, 1));
    // Still the original white after two animated colours.
    EXPECT_EQ(body->properties.GetColor(tint), Color(1, 1, 1, 1));

    animator.Play(locked);
    world.Tick(0.3);
    // Without a time, playing the state that is already current does nothing, so a caller may
    // repeat it every frame without holding the clip at its start.
    animator.Play(locked);
    EXPECT_NEAR(animator.CurrentStateTime(), 0.3f, 1e-5f) << "playing the current state again leaves it";
    animator.Play(locked, 0.0f);
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0) << "with a time it restarts";

    try {
        // Only a hash is passed in, yet the message has to give the name, so the text must be
        // found again from its hash.
        animator.Play(Animator::StringToHash("Full"));
        FAIL() << "expected a failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "animator on 'Station' (controller 'Station'): no state 'Full'");
    }
}

// --- bools, conditions and component properties ---------------------------------

namespace {

struct TestCar : public Behaviour {
    float CarSpeed = 0;
};

}  // namespace

TEST_F(Animated, BoolsAndTriggersDriveARegisteredComponentProperty) {
    // Ties the two names to the member. The curve below refers to the property by these names
    // alone, so this has to come before the first Tick.
    AnimatableProperties::Global().Float<TestCar>("TestCar", "CarSpeed", &TestCar::CarSpeed);
    // A key holds four numbers; for a float property the first one is the value.
    auto speed = [](std::string name, std::vector<Keyframe> keys, bool loop) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = std::move(name);
        clip->loop = loop;
        clip->curves.push_back({.property = AnimatedProperty::ComponentValue,
                                .component = "TestCar",
                                .name = "CarSpeed",
                                .keys = std::move(keys)});
        return clip;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Car";
    controller->AddBool("CarGoing").AddTrigger("ParkStart").AddTrigger("ParkStop");
    controller->AddState("Stopped", speed("Stopped", {{0, {0, 0, 0, 0}}}, false))
        .AddState("Driving", speed("Driving", {{0, {6, 0, 0, 0}}}, true))
        .AddState("Parking", speed("Parking", {{0, {6, 0, 0, 0}}, {0.5f, {0, 0, 0, 0}}}, false));
    // A condition without a mode asks for a bool to be true or a trigger to be set.
    controller->AddTransition({.from = "Stopped", .to = "Driving", .conditions = {{.parameter = "CarGoing"}}});
    controller->AddTransition(
        {.from = "Driving", .to = "Stopped", .conditions = {{.parameter = "CarGoing", .mode = ConditionMode::IfNot}}});
    // Listed after the transition from Driving to Stopped, so that one wins when both could be
    // taken in the same frame.
    controller->AddTransition({.from = "Driving", .to = "Parking", .conditions = {{.parameter = "ParkStart"}}});
    controller->AddTransition({.from = "Parking", .to = "Driving", .conditions = {{.parameter = "ParkStop"}}});

    Animator& animator = Make(controller, "Car");
    TestCar& car = animator.GetGameObject().AddComponent<TestCar>();
    const int going = Animator::StringToHash("CarGoing");
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(car.CarSpeed, 0);

    animator.SetBool(going, true);
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(car.CarSpeed, 6);
    // Written from outside after the Tick. A clip that had ended would leave the 0 in place, but
    // Driving loops and so goes on writing 6.
    car.CarSpeed = 0;  // the car's reset; a looping clip writes it again
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(car.CarSpeed, 6);

    animator.SetBool(going, false);  // both the bool and the trigger change this frame:
    animator.SetTrigger(Animator::StringToHash("ParkStart"));
    world.Tick(0.25);  // the first listed transition wins; the trigger waits
    EXPECT_FLOAT_EQ(car.CarSpeed, 0);
    // Only the transition that is taken uses up its trigger. ParkStart was passed over and stays
    // set for a later frame.
    EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("ParkStart")));

    // Parking can be entered only from Driving, so the waiting trigger has to wait through one
    // more Tick, which takes a single transition.
    animator.SetBool(going, true);
    world.Tick(0.1);   // Stopped -> Driving
    world.Tick(0.25);  // Driving -> Parking on the waiting trigger, 0.25 s in
    // The speed falls from 6 to 0 in 0.5 s, so halfway it is 3.
    EXPECT_NEAR(car.CarSpeed, 3, 1e-4f);
    animator.SetTrigger(Animator::StringToHash("ParkStop"));
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(car.CarSpeed, 6);
}

TEST_F(Animated, APosedStateFollowsItsFloatParameter) {
    auto looks = std::make_shared<AnimationClip>();
    looks->name = "Atmosphere";
    looks->curves.push_back(
        {.property = AnimatedProperty::LocalPosition, .keys = {{0, {0, 0, 0, 0}}, {4, {8, 0, 0, 0}}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("AtmosphereBlend");
    // With a timeParameter the clip is read at the parameter's value instead of the time played.
    // At 2.5 of 4 the position is 8 * 2.5 / 4 = 5, while ten seconds of play would have reached 8.
    controller->states.push_back({.name = "Blend", .clip = looks, .timeParameter = "AtmosphereBlend"});
    Animator& animator = Make(controller, "Atmosphere");
    animator.SetFloat(Animator::StringToHash("AtmosphereBlend"), 2.5f);
    world.Tick(10);  // time does not move it; the parameter does
    EXPECT_FLOAT_EQ(animator.GetTransform().LocalPosition().x, 5);
}

// --- clip events ------------------------------------------------------------------

namespace {

// Counts the calls and keeps the world time of the latest one, so a test can tell both how often
// and on which frame an event came.
struct GainProbe : public Behaviour {
    int shown = 0;
    float at = -1;
    void ShowGainIndicator() {
        ++shown;
        at = GetWorld().GetTime().TimeNow();
    }
};

// The animator finds an event's method by name in the type registry, so the probe has to be
// described there. Several tests call this, and in one process the description is repeated.
void DescribeProbe() {
    DescribeAnimationTypes();
    TypeBuilder<GainProbe>("GainProbe")
        .Base<Behaviour>()
        .Component()
        .Method("ShowGainIndicator", &GainProbe::ShowGainIndicator);
}

}  // namespace

TEST_F(Animated, AClipEventCallsAMethodByNameOnceWhenPlaybackPassesIt) {
    DescribeProbe();
    auto pop = ScalePop();
    // Placed at the very end of the clip. No step lands on 0.4 s, so the event has to come
    // although the step from 0.30 to 0.45 s runs past the clip's end.
    pop->events.push_back({0.4f, "ShowGainIndicator"});
    Animator& animator = Make(PopOnMerge(pop));
    auto& probe = animator.GetGameObject().AddComponent<GainProbe>();
    animator.SetTrigger(Merge);
    for (int i = 0; i < 3; ++i) world.Tick(0.15);
    EXPECT_EQ(probe.shown, 1) << "passed at 0.45 s of the clip";
    // The world started at 0, so its time equals the time since the pop began. The event is called
    // in the frame that passes it, not at its exact time.
    EXPECT_NEAR(probe.at, 0.45f, 1e-5f);
    // The clip has ended and the animator is back in Idle; the event must not come again.
    for (int i = 0; i < 5; ++i) world.Tick(0.15);
    EXPECT_EQ(probe.shown, 1);
}

TEST_F(Animated, ALoopingClipsEventComesOncePerLoopAndAtTimeZeroOnEntry) {
    DescribeProbe();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->loop = true;
    // With neither curves nor keys to end the clip, its length has to be given.
    clip->length = 0.5f;
    clip->events.push_back({0, "ShowGainIndicator"});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pulse", clip);
    Animator& animator = Make(controller);
    auto& probe = animator.GetGameObject().AddComponent<GainProbe>();
    // The first Tick gives the event at time 0 on entry; after that it comes each time the clip
    // wraps round.
    for (int i = 0; i < 10; ++i) world.Tick(0.1);  // 1 s: at 0, 0.5 and 1.0
    EXPECT_EQ(probe.shown, 3);
}

TEST_F(Animated, AnEventNoComponentAnswersIsNamed) {
    DescribeProbe();
    auto pop = ScalePop();
    // The clip no longer shares its state's name, so the message shows which of the two it gives.
    pop->name = "Merge";
    pop->events.push_back({0.1f, "ShowGainIndicator"});
    // No GainProbe is added to the object. The type being registered is not enough: a component of
    // it has to be there.
    Animator& animator = Make(PopOnMerge(pop));
    animator.SetTrigger(Merge);
    try {
        world.Tick(0.2);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "animator on 'Windmill' (controller 'WindmillAnimator'): event 'ShowGainIndicator' of clip "
                     "'Merge' finds no component with that method");
    }
}

// --- parameters and their faults ----------------------------------------------------

TEST_F(Animated, AnUnknownOrMistypedParameterIsNamed) {
    Animator& animator = Make(PopOnMerge());
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // An unknown name, a set of the wrong type and a read of the wrong type. Reading is checked as
    // strictly as setting, so a wrong type is an error rather than a default value.
    const Case cases[] = {
        {[&] { animator.SetTrigger(Animator::StringToHash("Add")); },
         "animator on 'Windmill' (controller 'WindmillAnimator'): no trigger 'Add'"},
        {[&] { animator.SetBool(Merge, true); },
         "animator on 'Windmill' (controller 'WindmillAnimator'): 'Merge' is a trigger, not a bool"},
        {[&] { (void)animator.GetFloat(Merge); },
         "animator on 'Windmill' (controller 'WindmillAnimator'): 'Merge' is a trigger, not a float"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
            // test.
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Animated, WithoutAControllerItKeepsWhatItIsGivenAndPlaysNothing) {
    Animator& animator = Make(nullptr, "BuyButton");
    animator.SetTrigger(Animator::StringToHash("ClickDown"));
    animator.SetBool(Animator::StringToHash("CarGoing"), true);
    // Accepted although no such state exists: with no controller there is nothing to check the
    // name against.
    animator.Play(Animator::StringToHash("Unlocked"));
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("ClickDown")));
    EXPECT_TRUE(animator.GetBool(Animator::StringToHash("CarGoing")));
    EXPECT_TRUE(animator.IsInState(Animator::StringToHash("Unlocked")));
    // Without a controller, asking for something never set gives false instead of throwing.
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("ClickUp")));

    animator.controller = PopOnMerge();  // content arrives: its own parameters now
    EXPECT_FALSE(animator.IsTriggerSet(Merge));
    // The same call succeeded above. What was kept without a controller does not widen the
    // parameters of the one that arrives.
    EXPECT_THROW(animator.SetTrigger(Animator::StringToHash("ClickDown")), std::invalid_argument);
}

// Each case spoils a controller that is valid by itself, so the expected message can only come
// from that one change.
TEST(AnimatorControllerValidation, NamesTheFault) {
    struct Case {
        std::function<void(AnimatorController&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {[](AnimatorController& c) { c.AddTrigger("Merge"); },
         "animator controller 'WindmillAnimator': two parameters named 'Merge'"},
        {[](AnimatorController& c) { c.AddState("Idle"); },
         "animator controller 'WindmillAnimator': two states named 'Idle'"},
        {[](AnimatorController& c) { c.OnTrigger("Merge", "Spin"); },
         "animator controller 'WindmillAnimator': transition from any state to 'Spin': no state 'Spin'"},
        {[](AnimatorController& c) { c.OnTrigger("Add", "Pop"); },
         "animator controller 'WindmillAnimator': transition from any state to 'Pop': no parameter 'Add'"},
        {[](AnimatorController& c) { c.AddTransition({.from = "", .to = "Pop"}); },
         "animator controller 'WindmillAnimator': transition from any state to 'Pop' has no condition and would fire "
         "every frame"},
        {[](AnimatorController& c) {
             // A trigger can be asked only whether it is set, so IfNot, which fits a bool, is
             // refused for it.
             c.AddTransition(
                 {.from = "Idle", .to = "Pop", .conditions = {{.parameter = "Merge", .mode = ConditionMode::IfNot}}});
         },
         "animator controller 'WindmillAnimator': transition from 'Idle' to 'Pop': the condition does not fit the "
         "trigger 'Merge'"},
        {[](AnimatorController& c) { c.AddTransition({.from = "Idle", .to = "Pop", .afterClip = true}); },
         "animator controller 'WindmillAnimator': transition from 'Idle' to 'Pop': afterClip from a state without a "
         "clip"},
        {[](AnimatorController& c) { c.defaultState = "Spin"; },
         "animator controller 'WindmillAnimator': no default state 'Spin'"},
        {[](AnimatorController& c) {
             // PopOnMerge adds Idle, then Pop; after the swap index 0 is Pop, the state that has a
             // clip to replace.
             std::swap(c.states[1], c.states[0]);
             c.states[0].clip = [] {
                 auto clip = ScalePop();
                 // The keys now stand at 0.4, 0.2 and 0 s.
                 std::swap(clip->curves[0].keys[0], clip->curves[0].keys[2]);
                 clip->curves[0].keys[0].time = 0.4f;
                 return clip;
             }();
         },
         "animation clip 'Pop': curve 0 has keys out of time order"},
    };
    // The unspoiled controller has to pass, or the messages below would say nothing about the
    // changes.
    PopOnMerge()->Validate();
    for (const Case& c : cases) {
        auto controller = PopOnMerge();
        // Outside the try on purpose of the check: the adding calls have to accept the fault, and
        // only Validate reports it.
        c.spoil(*controller);
        try {
            controller->Validate();
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// An animator that found no transition to take looks again only once something it depends
// on moved: a parameter, the state, or the end of the state's clip. Each of them alone
// must wake it, however long it sat still.
TEST_F(Animated, AWaitingTransitionIsTakenOnTheFrameItsConditionComesTrue) {
    const int speed = Animator::StringToHash("Speed");
    const int open = Animator::StringToHash("Open");
    const int Fast = Animator::StringToHash("Fast");
    const int Opened = Animator::StringToHash("Opened");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("Speed").AddBool("Open").AddState("Idle").AddState("Fast").AddState("Opened");
    // The condition is parameter, mode and threshold. Greater means above 0.5, so exactly 0.5 does
    // not let it through.
    controller->AddTransition({.from = "Idle", .to = "Fast", .conditions = {{"Speed", ConditionMode::Greater, 0.5f}}});
    controller->AddTransition({.from = "Fast", .to = "Opened", .conditions = {{"Open", ConditionMode::If}}});
    Animator& animator = Make(controller);
    for (int frame = 0; frame < 30; ++frame) {
        animator.SetFloat(speed, 1, 0.5f, 0.1f);  // damped: crosses 0.5 after a few frames
        // Read after the set and before the Tick, so the state can be held to the value of this
        // very frame: a transition taken one frame early or late fails.
        const bool over = animator.GetFloat(speed) > 0.5f;
        world.Tick(0.1);
        ASSERT_EQ(animator.IsInState(Fast), over) << "frame " << frame;
        // Fast has no way back to Idle, so once it is entered the comparison has done its work.
        if (over) break;
    }
    ASSERT_TRUE(animator.IsInState(Fast));
    // Two seconds in Fast with its bool false, long enough for the animator to have found nothing
    // to do before the bool is set.
    for (int frame = 0; frame < 20; ++frame) world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Fast));
    animator.SetBool(open, true);
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Opened));

    // The clip's end alone, with nothing set, takes an after-clip transition.
    Animator& popper = Make(PopOnMerge(), "Popper");
    popper.SetTrigger(Merge);
    for (int frame = 0; frame < 3; ++frame) world.Tick(0.1);
    EXPECT_TRUE(popper.IsInState(Pop)) << "0.3 s into a 0.4 s clip";
    // The clip ends at 0.4 s. Two ticks allow for the return to Idle on the frame of the end or on
    // the one after it.
    world.Tick(0.1);
    world.Tick(0.1);
    EXPECT_TRUE(popper.IsInState(Idle));
}

// An animator whose state writes nothing more (no clip, or a clip without events that has
// played to its end) and can take no transition only counts its time; a speed set from
// outside, a state played, or a controller swapped while it rests must show at once.
TEST_F(Animated, AnAnimatorAtRestCountsItsTimeAndWakesToAnythingSetFromOutside) {
    Animator& animator = Make(PopOnMerge());
    // Entered without the trigger; the way back after the clip works the same.
    animator.Play(Pop);
    for (int frame = 0; frame < 6; ++frame) world.Tick(0.1);
    ASSERT_TRUE(animator.IsInState(Idle)) << "the pop played and went back to idle";
    // The time already spent in Idle is taken off below, so it does not matter on which tick the
    // pop ended.
    const float idleSince = animator.CurrentStateTime();
    for (int frame = 0; frame < 10; ++frame) world.Tick(0.1);
    EXPECT_NEAR(animator.CurrentStateTime() - idleSince, 1.0f, 1e-5f);
    animator.speed = 3;
    const float fast = animator.CurrentStateTime();
    world.Tick(0.1);
    // The state's time runs at the animator's speed: 0.1 s * 3 = 0.3 s, also while nothing is
    // being written.
    EXPECT_NEAR(animator.CurrentStateTime() - fast, 0.3f, 1e-5f) << "the new speed counts from the next frame";

    // A clip held at its end (no way out of the state) rests too, and plays again when played.
    auto hold = std::make_shared<AnimatorController>();
    // The only state and no transitions, so Pop stays current after its clip has ended.
    hold->AddState("Pop", ScalePop());
    animator.controller = hold;
    // One Tick both notices the new controller and plays its default state, 0.1 s in.
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Pop)) << "the new controller's default state";
    EXPECT_NEAR(ScaleX(animator), 1.15f, 1e-4f);
    for (int frame = 0; frame < 10; ++frame) world.Tick(0.1);
    EXPECT_FLOAT_EQ(ScaleX(animator), 1);
    animator.GetTransform().SetLocalScale(glm::vec3(2));
    world.Tick(0.1);
    EXPECT_FLOAT_EQ(ScaleX(animator), 2) << "an ended clip writes nothing";
    // The time is needed: Pop is still the current state, and playing it without one would leave
    // it at its end.
    animator.Play(Pop, 0.0f);
    world.Tick(0.1);
    EXPECT_NEAR(ScaleX(animator), 1.15f, 1e-4f) << "played again from its start";

    // Swapped back to the first controller while at rest: its default state, bound afresh.
    for (int frame = 0; frame < 10; ++frame) world.Tick(0.1);
    animator.controller = PopOnMerge();
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Idle));
    // Being in Idle could also mean that nothing runs any more; the trigger shows that the new
    // controller's transitions work.
    animator.SetTrigger(Merge);
    world.Tick(0.1);
    EXPECT_TRUE(animator.IsInState(Pop));
}

namespace {

// Counts the event and runs what the test put into onEvent, which may be empty.
struct StepProbe : public Behaviour {
    int calls = 0;
    std::function<void()> onEvent;
    void Clear() {
        ++calls;
        if (onEvent) onEvent();
    }
};

}  // namespace

// The Animation phase steps the animators enabled when it begins, once each, in the order
// they were enabled, also when an animator's event disables or destroys the ones after it.
TEST_F(Animated, AnimatorsLeavingDuringTheStepAreNotSteppedAndTheOthersStillAre) {
    DescribeAnimationTypes();
    TypeBuilder<StepProbe>("StepProbe").Base<Behaviour>().Component().Method("Clear", &StepProbe::Clear);
    // The scale grows from 1 to 2 in one second, so it tells how much time an animator was
    // stepped: 1.1 after one Tick of 0.1 s.
    auto grow = [](const char* name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->curves.push_back(
            {.property = AnimatedProperty::LocalScale, .keys = {{0, {1, 1, 1, 0}}, {1, {2, 2, 2, 0}}}});
        return clip;
    };
    auto plain = std::make_shared<AnimatorController>();
    plain->AddState("Grow", grow("Grow"));
    auto clip = grow("Clear");
    // Passed within the first Tick, so the callback runs while First is being stepped and the two
    // after it still wait for their turn.
    clip->events.push_back({.time = 0.05f, .method = "Clear"});
    auto clearing = std::make_shared<AnimatorController>();
    clearing->AddState("Clear", clip);
    // The order of creation is the order of enabling, and it matters here: First has to be stepped
    // before the others for its event to affect them.
    Animator& first = Make(clearing, "First");
    auto& probe = first.GetGameObject().AddComponent<StepProbe>();
    Animator& second = Make(plain, "Second");
    Animator& third = Make(plain, "Third");
    // Second is gone for good, while Third leaves and comes back within the same step. Third must
    // then be stepped exactly once: a scale of 1 would mean skipped, 1.2 stepped twice.
    probe.onEvent = [&] {
        world.DestroyImmediate(second.GetGameObject());
        third.SetEnabled(false);
        third.SetEnabled(true);
    };
    world.Tick(0.1);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_NEAR(ScaleX(third), 1.1f, 1e-4f) << "enabled again during the step: still stepped in it";
    // The callback refers to Second, which has been destroyed, so it is taken off before time goes
    // on.
    probe.onEvent = nullptr;
    world.Tick(0.1);
    // The next step is an ordinary one for Third again, another 0.1 s with no step lost or
    // doubled.
    EXPECT_NEAR(ScaleX(third), 1.2f, 1e-4f);
}
