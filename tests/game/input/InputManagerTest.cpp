/*
 * Drives the input manager with fed finger data and checks the events it raises. The fixture
 * builds a small world with a camera looking down on a ground box, pieces on their own layer and a
 * recorder listening to the input events. A test aims a finger by projecting a world point to the
 * screen, ticks frames of fixed length and compares what the recorder heard in that frame. Much of
 * it concerns the hold rule: a finger that stays near its down position for the hold time gets one
 * chance to select the piece beneath it.
 */
#include "game/input/InputManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/World.h"
#include "engine/input/Fingers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/frame/EventManager.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/util/Consts.h"
#include "game/windmills/Entity.h"

using namespace game;

namespace {

constexpr int GroundLayer = Consts::Layers::GROUND;
constexpr int EntityLayer = Consts::Layers::ENTITY;
constexpr float HoldTime = 0.5f;
constexpr float MoveThreshold = 10;
// Frames of 1/8 s: exact in binary, so clock comparisons hold no surprises.
constexpr double Frame = 0.125;

// Writes every input channel it hears, in order.
class InputRecorder : public ListeningBehaviour {
public:
    // Tick empties this before each frame, while the three lists below grow through the whole test
    // unless a test clears them itself.
    std::vector<std::string> journal;
    std::vector<glm::vec3> drags;
    std::vector<Entity*> held;
    std::vector<int> fingers;  // the finger of each drag and up, in order

protected:
    void AddListeners(EventListeners& listeners) override {
        listeners.Add(EventManager::DownInputEvent, &InputRecorder::OnDown);
        listeners.Add(EventManager::DragInputEvent, &InputRecorder::OnDrag);
        listeners.Add(EventManager::UpInputEvent, &InputRecorder::OnUp);
        listeners.Add(EventManager::EntityHoldInputEvent, &InputRecorder::OnHold);
    }

private:
    void OnDown(const DownInputData& d) { journal.push_back(d.IsOverGUI ? "down(gui)" : "down"); }
    void OnDrag(const DragInputData& d) {
        journal.push_back("drag");
        drags.push_back(d.WorldPosition);
        fingers.push_back(d.FingerId);
    }
    void OnUp(const UpInputData& d) {
        journal.push_back(d.IsOverGUI ? "up(gui)" : "up");
        fingers.push_back(d.FingerId);
    }
    void OnHold(Entity& e) {
        journal.push_back("hold " + e.GetGameObject().Name());
        held.push_back(&e);
    }
};

// A camera high above the board looking straight down, a ground plane, and pieces.
class InputManagerTest : public ::testing::Test {
protected:
    InputManagerTest() : fingers(world.Get<engine::Fingers>()) {
        auto& cameraObject = world.CreateGameObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 50, 0});
        cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<engine::Camera>();

        auto& ground = world.CreateGameObject("Ground");
        ground.SetLayer(GroundLayer);
        // The box is 1 unit high, so a centre at -0.5 puts its top face at y = 0. Drag positions
        // are therefore expected at height 0.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        // Covers -50 to 50 along x and z, wide enough for the points the fingers are aimed at.
        ground.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});

        auto& inputObject = world.CreateGameObject("Input");
        input = &inputObject.AddComponent<InputManager>();
        input->SetCamera(camera);
        input->SetLayers(engine::LayerMask::FromLayer(GroundLayer), engine::LayerMask::FromLayer(EntityLayer));
        input->SetHoldRule(HoldTime, MoveThreshold);
        recorder = &world.CreateGameObject("Recorder").AddComponent<InputRecorder>();
    }

    Entity& MakePiece(const std::string& name, glm::vec3 position) {
        auto& piece = world.CreateGameObject(name);
        piece.SetLayer(EntityLayer);
        piece.GetTransform().SetPosition(position);
        piece.AddComponent<engine::Rigidbody>();
        piece.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
        return piece.AddComponent<Entity>();
    }

    // The parameter hides the fixture's world member. The depth that the projection also returns
    // is cut off.
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // Clears the journal before ticking, so the result holds the events of one frame and an exact
    // comparison also proves that nothing else was raised.
    std::vector<std::string> Tick() {
        recorder->journal.clear();
        world.Tick(Frame);
        return recorder->journal;
    }
    // Frames until the game clock has passed `seconds` more.
    void Hold(double seconds) {
        // Hold(1.0) runs 8 frames, with t going from 0 to 0.875. The small slack keeps a sum
        // rounded slightly low from adding one frame too many. Because it goes through Tick, the
        // journal afterwards holds the last frame alone, so tests look at the held list instead.
        for (double t = 0; t + 1e-9 < seconds; t += Frame) Tick();
    }

    // Must stay above the fingers reference: members are built in order of declaration, and that
    // reference is bound to a part of this world.
    engine::World world;
    engine::Fingers& fingers;
    engine::Camera* camera = nullptr;
    InputManager* input = nullptr;
    InputRecorder* recorder = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(InputManagerTest, AFingerHeldStillOnAPieceSelectsItOnceAtTheHoldTimeThenDragsIt) {
    Entity& piece = MakePiece("Piece", {3, 0, 4});
    fingers.Feed().Down(0, ScreenOf({3, 0, 4}));
    // A finger's first frame already carries a drag after its down, so a listener gets a world
    // position at once.
    EXPECT_EQ(Tick(), (Events{"down", "drag"}));        // down at game time 0.125
    EXPECT_EQ(Tick(), (Events{"drag"}));                // 0.25
    EXPECT_EQ(Tick(), (Events{"drag"}));                // 0.375
    EXPECT_EQ(Tick(), (Events{"drag"}));                // 0.5: 0.375 s down
    // Down at 0.125 plus the hold time of 0.5 gives 0.625, so reaching the time exactly is enough.
    // The hold is raised ahead of the same frame's drag.
    EXPECT_EQ(Tick(), (Events{"hold Piece", "drag"}));  // 0.625: exactly the hold time
    EXPECT_EQ(recorder->held, (std::vector<Entity*>{&piece}));
    EXPECT_EQ(Tick(), (Events{"drag"}));  // never a second time for the same touch
    EXPECT_EQ(input->PendingFingerCount(), 0u);

    fingers.Feed().Up(0, ScreenOf({3, 0, 4}));
    // The frame of the lift still brings a last drag, and it comes before the up.
    EXPECT_EQ(Tick(), (Events{"drag", "up"}));
}

TEST_F(InputManagerTest, DragPositionsAreTheGroundPointUnderTheFingerOrTheOriginOverTheSky) {
    fingers.Feed().Down(0, ScreenOf({-7, 0, 12}));
    Tick();
    ASSERT_EQ(recorder->drags.size(), 1u);
    EXPECT_NEAR(recorder->drags[0].x, -7, 1e-3);
    EXPECT_NEAR(recorder->drags[0].y, 0, 1e-3);
    EXPECT_NEAR(recorder->drags[0].z, 12, 1e-3);

    // Raised out of reach of the 200-unit ground ray: no hit, the zero vector.
    camera->GetTransform().SetPosition({0, 250, 0});
    // No new finger data is fed. A resting finger is dragged again in each frame, and its ground
    // point is worked out afresh from where the camera is now.
    Tick();
    EXPECT_EQ(recorder->drags.back(), glm::vec3(0, 0, 0));
}

// The scaled distance from the down position at the moment the hold time is reached.
struct HoldCase {
    const char* name;
    float movedPixels;  // along x, the screen reports no density: scaled distance = pixels
    bool selects;
};

class HoldRule : public InputManagerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldRule, SelectsWhileTheFingerStaysWithinTheThreshold) {
    MakePiece("Piece", {0, 0, 0});
    const glm::vec2 start = ScreenOf({0, 0, 0});
    fingers.Feed().Down(0, start);
    Tick();
    fingers.Feed().Move(0, start + glm::vec2(GetParam().movedPixels, 0));
    // Twice the hold time, so a selection that merely came late would be seen as well.
    Hold(1.0);
    EXPECT_EQ(recorder->held.size(), GetParam().selects ? 1u : 0u);
}

// The middle case fixes the comparison as inclusive: 10 pixels still select, 10.01 do not.
INSTANTIATE_TEST_SUITE_P(Threshold, HoldRule,
                         ::testing::Values(HoldCase{"Still", 0, true},
                                           HoldCase{"ExactlyTheThreshold", MoveThreshold, true},
                                           HoldCase{"JustPastTheThreshold", MoveThreshold + 0.01f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputManagerTest, MovingBackAfterStrayingTooFarDoesNotRestoreTheChance) {
    MakePiece("Piece", {0, 0, 0});
    const glm::vec2 start = ScreenOf({0, 0, 0});
    fingers.Feed().Down(0, start);
    Tick();
    // 30 pixels for a single frame, well before the hold time. That alone uses up the chance, so
    // the distance is checked on the way and not just when the time is reached.
    fingers.Feed().Move(0, start + glm::vec2(MoveThreshold * 3, 0));
    Tick();
    fingers.Feed().Move(0, start);
    Hold(1.0);
    EXPECT_TRUE(recorder->held.empty());
}

TEST_F(InputManagerTest, TheEntityTakenIsTheOneUnderTheFingerAtTheSelection) {
    Entity& first = MakePiece("First", {0, 0, 0});
    // Shifted by 0.1, its 2-unit box overlaps the first one, and the finger's point lies within
    // both. Moving the first away after the down tells a ray cast at the selection from a piece
    // remembered at the down.
    Entity& second = MakePiece("Second", {0, 0, 0.1f});
    fingers.Feed().Down(0, ScreenOf({0, 0, 0}));
    Tick();
    // The first piece moves away before the hold time; the second is still under the finger.
    first.GetTransform().SetPosition({30, 0, 30});
    Hold(1.0);
    EXPECT_EQ(recorder->held, (std::vector<Entity*>{&second}));
}

TEST_F(InputManagerTest, NothingIsSelectedOverEmptyGroundOrAPieceAlreadyHeld) {
    Entity& piece = MakePiece("Piece", {10, 0, 0});
    // Marks the piece as held before any finger touches it. Finger 0 then rests on a held piece
    // and finger 1 on bare ground.
    piece.OnHold();
    fingers.Feed().Down(0, ScreenOf({10, 0, 0}));
    fingers.Feed().Down(1, ScreenOf({-10, 0, 0}));
    Tick();
    Hold(1.0);
    EXPECT_TRUE(recorder->held.empty());
    // The hold time uses up a finger's chance even when nothing could be selected, so neither
    // finger is tried again.
    EXPECT_EQ(input->PendingFingerCount(), 0u);
}

TEST_F(InputManagerTest, ALiftBeforeTheHoldTimeRaisesUpAndNoHold) {
    MakePiece("Piece", {0, 0, 0});
    fingers.Feed().Down(0, ScreenOf({0, 0, 0}));
    Tick();
    fingers.Feed().Up(0, ScreenOf({0, 0, 0}));
    EXPECT_EQ(Tick(), (Events{"drag", "up"}));
    Hold(1.0);
    EXPECT_TRUE(recorder->held.empty());
    // The lift removed the finger's entry, so no timer is left running to select the piece later.
    EXPECT_EQ(input->PendingFingerCount(), 0u);
}

TEST_F(InputManagerTest, TwoFingersKeepTheirOwnTimersAndEachDragsEveryFrameUnderItsOwnId) {
    MakePiece("Left", {-10, 0, 0});
    MakePiece("Right", {10, 0, 0});
    fingers.Feed().Down(0, ScreenOf({-10, 0, 0}));
    EXPECT_EQ(Tick(), (Events{"down", "drag"}));  // 0.125
    Tick();                                       // 0.25
    fingers.Feed().Down(1, ScreenOf({10, 0, 0}));
    // Events are grouped by finger: the drag of finger 0, then the down and first drag of finger
    // 1.
    EXPECT_EQ(Tick(), (Events{"drag", "down", "drag"}));        // 0.375
    Tick();                                                     // 0.5
    EXPECT_EQ(Tick(), (Events{"hold Left", "drag", "drag"}));   // 0.625: first finger 0.5 s
    EXPECT_EQ(Tick(), (Events{"drag", "drag"}));                // 0.75
    EXPECT_EQ(Tick(), (Events{"drag", "hold Right", "drag"}));  // 0.875: second finger 0.5 s
    fingers.Feed().Up(0, ScreenOf({-10, 0, 0}));
    // Emptied so that the list below covers one frame: the drag and the up of finger 0, then the
    // drag of finger 1.
    recorder->fingers.clear();
    EXPECT_EQ(Tick(), (Events{"drag", "up", "drag"}));
    EXPECT_EQ(recorder->fingers, (std::vector<int>{0, 0, 1})) << "each drag and up names its finger";
}

TEST_F(InputManagerTest, TheOverGuiFlagIsPassedOnButDoesNotStopASelection) {
    MakePiece("Piece", {0, 0, 0});
    // Reports every point as lying over the interface, for the down as well as the up.
    fingers.SetUiHitTest([](glm::vec2) { return true; });
    fingers.Feed().Down(0, ScreenOf({0, 0, 0}));
    EXPECT_EQ(Tick(), (Events{"down(gui)", "drag"}));
    Hold(1.0);
    EXPECT_EQ(recorder->held.size(), 1u);
    fingers.Feed().Up(0, ScreenOf({0, 0, 0}));
    EXPECT_EQ(Tick(), (Events{"drag", "up(gui)"}));
}

TEST_F(InputManagerTest, ADisabledManagerHearsNoFingers) {
    input->SetEnabled(false);
    fingers.Feed().Down(0, ScreenOf({0, 0, 0}));
    EXPECT_EQ(Tick(), Events{});
}

TEST(InputManagerContent, TheCameraLayersAndHoldRuleAreAuthoredOnTheComponent) {
    RegisterGameTypes();
    // The masks are written as bits, not as layer numbers: 1024 is 1 shifted by 10 and 256 is 1
    // shifted by 8. The camera is named by object and component, here on the same object.
    engine::MemoryContentSource source(
        std::map<std::string, std::string>{{"templates/Input.json", R"({"$type":"Template","root":{"name":"Input",
        "components":[{"$type":"Camera"},{"$type":"InputManager","_camera":"Input:Camera","_groundLayer":{"value":1024},
          "_entityLayer":{"value":256},"_entitySelectHoldTime":0.5,"_entityHoldMoveThreshold":10}]}})"}});
    engine::AssetDatabase content(source);
    engine::World world;
    auto* input = content.GetTemplate<InputManager>("templates/Input.json").Instantiate(world);
    ASSERT_NE(input, nullptr);
    // Held still on nothing: the hold time passes, the chance is used, nothing is selected.
    world.Get<engine::Fingers>().Feed().Down(0, {540, 960});
    world.Tick(Frame);
    EXPECT_EQ(input->PendingFingerCount(), 1u);
    // Five more frames bring the clock from 0.125 to 0.75, past the 0.625 at which the chance
    // ends. Had the authored hold time not been read, the pending count could not be relied on to
    // change between these two checks.
    for (int i = 0; i < 5; ++i) world.Tick(Frame);
    EXPECT_EQ(input->PendingFingerCount(), 0u);
}

TEST(InputManagerContent, AnInputManagerWithoutACameraIsAContentError) {
    RegisterGameTypes();
    engine::MemoryContentSource source(std::map<std::string, std::string>{
        {"templates/Input.json",
         R"({"$type":"Template","root":{"name":"Input","components":[{"$type":"InputManager"}]}})"}});
    // Building the database is enough to fail. The template is neither fetched nor instantiated,
    // so the missing camera is found before any world exists.
    EXPECT_THROW(engine::AssetDatabase content(source), engine::ContentError);
}

}  // namespace
