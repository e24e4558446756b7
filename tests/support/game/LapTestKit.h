// Test pieces for stations and cars: the level game of the level tests with its stations'
// parking zones made triggers, cars on rigs (a start point and its car) placed along the
// lap, and a car animation controller that drives CarSpeed the way the authored one does.
#pragma once
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "game/charging/Car.h"
#include "game/charging/CarStartPoint.h"
#include "support/game/LevelTestKit.h"

namespace lap_testing {

// The value the Drive clip holds CarSpeed at, shared so that tests can reckon with the same
// number.
inline constexpr float DriveSpeed = 10;

// The object names are a contract with the code below: AddCar finds "Car" and
// "Start/Area/Trigger", and Rig reads "MoneyView/Amount". Paths inside the JSON begin with the
// root's own name, "Rig", while those given to Find start below the transform. Both bodies start
// inactive, so one that shows later was switched on by something else.
inline const char* CarRigTemplate = R"({"$type": "Template", "root": {"name": "Rig", "children": [
    {"name": "Start", "components": [{"$type": "Rigidbody"},
        {"$type": "CarStartPoint", "_car": "Rig/Car", "_triggerParent": "Rig/Start/Area:Transform"}],
     "children": [{"name": "Area", "children": [{"name": "Trigger", "components": [{"$type": "BoxCollider"}]}]}]},
    {"name": "Car", "components": [{"$type": "Rigidbody"}, {"$type": "BoxCollider"}, {"$type": "Animator"},
        {"$type": "Car", "_carAnimator": "Rig/Car", "_carCollider": "Rig/Car", "_carVisualParent": "Rig/Car/Bodies",
         "_carVisualEffects": "Rig/Car/Effects", "_chargeView": "Rig/Car/ChargeView",
         "_chargeRadialFX": "Rig/Car/ChargeView/Radial", "_moneyView": "Rig/Car/MoneyView",
         "_moneyAmount": "Rig/Car/MoneyView/Amount", "_carStartPoint": "Rig/Start"}],
     "children": [
        {"name": "Bodies", "children": [{"name": "Red", "active": false}, {"name": "Blue", "active": false}]},
        {"name": "Effects"},
        {"name": "ChargeView", "children": [{"name": "Radial",
            "components": [{"$type": "ParticleSystem"}, {"$type": "ParticleSystemRenderer"}]}]},
        {"name": "MoneyView", "children": [{"name": "Amount", "components": [{"$type": "TextLabel"}]}]}]}]}})";

// Drive: CarSpeed held at DriveSpeed; Park (on "ParkStart"): held at 0; back to Drive on "ParkStop".
inline engine::AnimatorControllerRef CarController() {
    // Both keys carry the same value, so the curve is flat: speed(10) gives 10 at time 0 and 10 at
    // time 1. Looping keeps the value held beyond the clip's one second.
    auto speed = [](float value) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->loop = true;
        clip->length = 1;
        clip->curves.push_back({.path = "",
                                .property = engine::AnimatedProperty::ComponentValue,
                                .component = "Car",
                                .name = "CarSpeed",
                                .keys = {{0, glm::vec4(value)}, {1, glm::vec4(value)}}});
        return clip;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool("CarGoing").AddTrigger("ParkStart").AddTrigger("ParkStop");
    controller->AddState("Drive", speed(DriveSpeed)).AddState("Park", speed(0));
    // No source state is named here, while the way back is a transition out of Park alone, taken
    // on "ParkStop".
    controller->OnTrigger("ParkStart", "Park");
    controller->AddTransition({.from = "Park", .to = "Drive", .conditions = {{.parameter = "ParkStop"}}});
    return controller;
}

// Plain pointers into objects that the world owns, so a Rig must not be used once its world or its
// car is gone. The accessors don't check for null; AddCar fills in all three pointers.
struct Rig {
    engine::GameObject* root = nullptr;
    game::Car* car = nullptr;
    game::CarStartPoint* start = nullptr;

    engine::Transform& CarTransform() const { return car->GetTransform(); }
    float Z() const { return CarTransform().Position().z; }
    // The path is relative to the car, such as "Bodies/Red", and must exist, because the result of
    // Find is used unchecked.
    engine::GameObject& Part(const std::string& path) const { return car->GetTransform().Find(path)->GetGameObject(); }
    bool ColliderOn() const { return car->GetComponent<engine::BoxCollider>()->Enabled(); }
    // Asks the part alone; the state of its parents isn't looked at here.
    bool Shown(const std::string& path) const { return Part(path).ActiveSelf(); }
    std::string Money() const { return Part("MoneyView/Amount").GetComponent<engine::TextLabel>()->Text(); }
};

class LapGame : public level_testing::LevelGame {
public:
    // Written at construction, so the template is in place before a test can call RunLap or
    // AddCar.
    LapGame() { Write("templates/CarRig.json", CarRigTemplate); }

    game::LevelController& RunLap() {
        auto& levels = Run();
        // Runs after Run, whose level supplies the chargers. Each needs a child "Park" with a
        // BoxCollider, or the lookup fails on a null pointer.
        for (game::Charger* charger : Chargers()) {
            auto& zone = charger->GetTransform().Find("Park")->GetGameObject();
            zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        }
        return levels;
    }

    // A start point and its car at `z` along the lap (x apart for cars kept out of the way).
    Rig AddCar(float z, bool driven = true, float x = 0) {
        // The copy goes into the running world, so RunLap has to come before AddCar.
        engine::GameObject& root =
            *assets->GetTemplate<engine::GameObject>("templates/CarRig.json").Instantiate(*world);
        root.GetTransform().SetLocalPosition({x, 0, z});
        Rig rig{&root, root.GetTransform().Find("Car")->GetGameObject().GetComponent<game::Car>(),
                root.GetTransform().Find("Start")->GetGameObject().GetComponent<game::CarStartPoint>()};
        // The template leaves the trigger flag unset, so it is set here, before the test ticks the
        // world again.
        root.GetTransform()
            .Find("Start/Area/Trigger")
            ->GetGameObject()
            .GetComponent<engine::BoxCollider>()
            ->SetTrigger(true);
        // With `driven` false the Animator gets no controller here, so these clips don't set the
        // car's speed.
        if (driven) rig.car->GetComponent<engine::Animator>()->controller = CarController();
        return rig;
    }

    // The id is used as an index into Chargers() and must be in range. The whole capacity is added
    // whatever the charger already holds.
    void Fill(int chargerId) {
        game::Charger& charger = *Chargers()[static_cast<std::size_t>(chargerId)];
        charger.ChargeCharger(charger.ChargeCapacity());
    }

    double Now() const { return world->GetTime().TimeAsDouble(); }
    // Frames of 0.02 s until `done` holds (at most `limit` seconds); false when it never did.
    template <class F>
    bool TickUntil(F done, double limit = 10) {
        // The condition is tested before each tick, so one that already holds costs no frame. The
        // test after the loop catches a condition met by the very last tick; with a limit of 0 it
        // is the only one.
        for (double t = 0; t < limit; t += 0.02) {
            if (done()) return true;
            world->Tick(0.02);
        }
        return done();
    }
    void Frames(double seconds) {
        // The small margin stops rounding in the summed steps from adding a frame: 0.1 s gives
        // five ticks, even if five steps add up to slightly less than 0.1. A part of a step counts
        // as a whole one, so 0.03 s gives two ticks.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) world->Tick(0.02);
    }
};

}  // namespace lap_testing
