/*
 * Drives the UI through a real World: layout from anchors to screen rectangles, hit tests, draw
 * order, canvas scaling and pointer presses. Most tests share a small canvas, change a component
 * and ask UiSystem again with no update call in between, so a change must show in the next query.
 * ControlAt gives the graphic that takes the pointer, ButtonAt the button that graphic belongs to.
 * Points are screen pixels with y growing upwards, while elements are set up in canvas units.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A HUD made for 1000 x 2000 shown on a 500 x 1000 screen (half a pixel per unit): a
// panel stretched over the top half, and in its top right corner a 200 x 100 button
// 50 units in from both edges, with a label inside it.
class Hud : public ::testing::Test {
protected:
    Hud() {
        ui.SetScreenSize({500, 1000});
        auto& root = world.CreateGameObject("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        // Both sides give the same ratio, 500 / 1000 and 1000 / 2000, so the scale is 0.5 however
        // the canvas weighs width against height.
        canvas.referenceResolution = {1000, 2000};

        auto& top = Element("TopBar", root, {0, 0.5f}, {1, 1}, {0, 0});
        topBar = &top.AddComponent<Panel>();
        topBar->raycastTarget = false;  // a backdrop, not a control

        auto& b = Element("BuyButton", top, {1, 1}, {1, 1}, {200, 100});
        auto& rect = *b.GetComponent<RectTransform>();
        rect.pivot = {1, 1};
        // With anchors and pivot all at the top right, this offset puts the button's own top right
        // corner at (1000 - 50, 2000 - 50) = (950, 1950) in canvas units.
        rect.anchoredPosition = {-50, -50};
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        auto& label = Element("Cost", b, {0, 0}, {1, 1}, {0, 0});
        label.AddComponent<TextLabel>().text = "1.5K";
    }

    // Creates a child of parent whose pivot and anchoredPosition keep their defaults. Where the
    // two anchors coincide on an axis, size is the element's full size; where they differ, it is
    // added to the distance between them, so zero fills the span.
    GameObject& Element(std::string name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 size) {
        auto& g = world.CreateGameObject(std::move(name), &parent.GetTransform());
        auto& r = g.AddComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.sizeDelta = size;
        return g;
    }

    World world;
    // Initialised from world, so world has to stay declared above it: members are built in
    // declaration order.
    UiSystem& ui = world.Get<UiSystem>();
    Panel* topBar = nullptr;
    Button* button = nullptr;
};

}  // namespace

TEST_F(Hud, TheButtonsRectangleFollowsItsAnchorsThroughTheParentAndTheCanvasScale) {
    // In canvas units (750, 1850) to (950, 1950); on screen half of that.
    EXPECT_EQ(button->GetComponent<RectTransform>()->ScreenRect(ui.ScreenSize()), (Rect{{375, 925}, {475, 975}}));
    EXPECT_EQ(topBar->GetComponent<RectTransform>()->ScreenRect(ui.ScreenSize()), (Rect{{0, 500}, {500, 1000}}));
}

TEST_F(Hud, AHitTestFindsTheButtonOverItAndNothingBesideIt) {
    struct Case {
        glm::vec2 point;
        bool overUi;
    };
    const Case cases[] = {
        {{400, 950}, true},   // over the button (and its label, which takes no pointer)
        {{375, 925}, true},   // its corner
        {{480, 950}, false},  // beside it, over the backdrop only
        {{400, 920}, false},  // below it
        {{250, 300}, false},  // the open game view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(ui.IsPointerOverUI(c.point), c.overUi);
        EXPECT_EQ(ui.ButtonAt(c.point), c.overUi ? button : nullptr);
    }
}

TEST_F(Hud, AnIconInsideTheButtonPassesThePressOnAndAPanelOnTopBlocksIt) {
    // Spans the left half of the button, x 375 to 425 on screen, so (380, 950) falls on the icon
    // and the button has to be found among its parents.
    auto& icon = Element("Icon", button->GetGameObject(), {0, 0}, {0.5f, 1}, {0, 0});
    icon.AddComponent<Image>().sprite = "windmill";
    EXPECT_EQ(ui.ButtonAt({380, 950}), button);

    auto& root = *world.FindGameObject("Canvas");
    // A later child of the canvas than the top bar, so it lies above the button. No button is
    // among its parents, so ButtonAt gives null although the pointer is over UI.
    auto& overlay = Element("Tutorial", root, {0, 0}, {1, 1}, {0, 0});
    overlay.AddComponent<Panel>();
    EXPECT_TRUE(ui.IsPointerOverUI({400, 950}));
    EXPECT_EQ(ui.ButtonAt({400, 950}), nullptr);

    overlay.SetActive(false);
    EXPECT_EQ(ui.ButtonAt({400, 950}), button);
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(ui.IsPointerOverUI({400, 950}));
}

TEST_F(Hud, AScaledButtonShrinksItsHitAreaAboutItsPivot) {
    // The top right corner stays at (475, 975) while the 100 x 50 pixels shrink to 50 x 25, which
    // moves the bottom left corner from (375, 925) to (425, 950).
    button->GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // pivot at the top right corner
    EXPECT_EQ(button->GetComponent<RectTransform>()->ScreenRect(ui.ScreenSize()), (Rect{{425, 950}, {475, 975}}));
    EXPECT_EQ(ui.ButtonAt({400, 960}), nullptr);
    EXPECT_EQ(ui.ButtonAt({450, 960}), button);
}

TEST_F(Hud, ACanvasOnTopTakesThePointerFirst) {
    auto& popupRoot = world.CreateGameObject("Popup");
    // The HUD's canvas keeps its default order, which this test needs to lie between the 1 set
    // here and the -1 set below.
    popupRoot.AddComponent<Canvas>().sortingOrder = 1;
    auto& cover = Element("Cover", popupRoot, {0, 0}, {1, 1}, {0, 0});
    Image& image = cover.AddComponent<Image>();
    EXPECT_EQ(ui.ControlAt({400, 950}), &image);
    popupRoot.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui.ButtonAt({400, 950}), button);
}

// The hit test answers from targets laid out earlier: each step asks first (so the list
// is warm), changes one thing the layout reads, and asks again at once.
TEST_F(Hud, TheHitTargetsFollowEveryChangeAtOnce) {
    auto& root = *world.FindGameObject("Canvas");
    auto& rect = *button->GetComponent<RectTransform>();
    auto& image = *button->GetComponent<Image>();
    auto& dock = Element("Dock", root, {0, 0}, {0, 0}, {400, 400});  // bottom left, no graphic
    dock.GetComponent<RectTransform>()->pivot = {0, 0};
    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec2 at;             // where the button is afterwards
        glm::vec2 notAt{-1, -1};  // where it is not any more
    };
    // The steps build on each other: each starts from the layout the one before it left, so they
    // can't be reordered or dropped singly.
    const Step steps[] = {
        {"moved",
         [&] {
             rect.anchoredPosition = {-250, -50};
         },
         {300, 950},
         {400, 950}},
        {"resized",
         [&] {
             // The pivot holds the right edge, so the button grows to the left: x 175 to 375 on
             // screen.
             rect.sizeDelta = {400, 100};
         },
         {200, 950}},
        {"anchored elsewhere",
         [&] {
             // The anchor drops to the middle of the bar, y 1500 in canvas units. Less the offset
             // of 50, the top edge is at 1450, or 725 on screen. The tested point lies right on
             // that edge, which counts as inside.
             rect.anchorMin = rect.anchorMax = {1, 0.5f};
         },
         {200, 725},
         {200, 950}},
        {"its parent scaled",
         [&] {
             // The bar shrinks about its centre, (250, 750) on screen, and takes the button along:
             // x 175 to 375 becomes 212.5 to 312.5, which holds 300 but no longer 200.
             topBar->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         },
         {300, 725},
         {200, 725}},
        {"back",
         [&] {
             topBar->GetTransform().SetLocalScale({1, 1, 1});
             rect.anchorMin = rect.anchorMax = {1, 1};
             rect.anchoredPosition = {-50, -50};
             rect.sizeDelta = {200, 100};
         },
         {400, 950},
         {300, 725}},
        {"reparented", [&] { button->GetTransform().SetParent(&dock.GetTransform(), false); }, {150, 175}, {400, 950}},
        {"the screen resized",
         [&] {
             // In the dock the button spans (150, 250) to (350, 350) in canvas units. The scale is
             // now 1 instead of 0.5, so those are its pixels too.
             ui.SetScreenSize({1000, 2000});
         },
         {300, 350},
         {150, 175}},
        {"the canvas rescaled",
         [&] {
             root.GetComponent<Canvas>()->referenceResolution = {500, 1000};
         },
         {600, 700},
         {300, 350}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Without this query the targets might be laid out for the first time after the change,
        // and the step would show nothing about stale ones.
        ASSERT_NE(ui.ControlAt({0, 0}), &image);  // warm
        step.change();
        EXPECT_EQ(ui.ButtonAt(step.at), button);
        // The resize has no old spot to check: the button only grew and still covers where it was.
        if (step.notAt.x >= 0) {
            EXPECT_EQ(ui.ButtonAt(step.notAt), nullptr);
        }
    }
}

TEST_F(Hud, AButtonHiddenOrShownIsTouchedOrNotAtOnce) {
    auto& image = *button->GetComponent<Image>();
    const glm::vec2 on{400, 950};
    struct Step {
        const char* what;
        std::function<void()> change;
        bool touched;
    };
    // Each step reverses the result of the one before. The order matters at the end: image refers
    // to a destroyed component once its graphic is gone, and only with a new graphic in place does
    // destroying the object show anything.
    const Step steps[] = {
        {"its graphic disabled", [&] { image.enabled = false; }, false},
        {"enabled", [&] { image.enabled = true; }, true},
        {"no raycast target", [&] { image.raycastTarget = false; }, false},
        {"a raycast target", [&] { image.raycastTarget = true; }, true},
        {"its parent hidden", [&] { topBar->GetGameObject().SetActive(false); }, false},
        {"its parent shown", [&] { topBar->GetGameObject().SetActive(true); }, true},
        {"its canvas disabled", [&] { world.FindGameObject("Canvas")->GetComponent<Canvas>()->SetEnabled(false); },
         false},
        {"its canvas enabled", [&] { world.FindGameObject("Canvas")->GetComponent<Canvas>()->SetEnabled(true); }, true},
        {"its graphic destroyed", [&] { world.DestroyImmediate(image); }, false},
        {"a new graphic", [&] { button->GetGameObject().AddComponent<Image>(); }, true},
        {"its object destroyed", [&] { world.DestroyImmediate(button->GetGameObject()); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ui.IsPointerOverUI(on);  // warm
        step.change();
        EXPECT_EQ(ui.IsPointerOverUI(on), step.touched);
    }
}

TEST_F(Hud, AnElementThatTookNoPointerIsHitWhereItMovedMeanwhileOnceItTakesOne) {
    auto& root = *world.FindGameObject("Canvas");
    auto& badge = Element("Badge", root, {0, 0}, {0, 0}, {100, 100});  // centred on the bottom left corner
    auto& holder = Element("Holder", root, {0, 0}, {0, 0}, {0, 0});
    auto& hint = Element("Hint", holder, {0, 0}, {0, 0}, {100, 100});
    Image& badgeImage = badge.AddComponent<Image>();
    badgeImage.raycastTarget = false;
    Image& hintImage = hint.AddComponent<Image>();
    hintImage.enabled = false;
    EXPECT_EQ(ui.ControlAt({10, 10}), nullptr);
    badge.GetComponent<RectTransform>()->anchoredPosition = {400, 400};  // moved while no target
    holder.GetComponent<RectTransform>()->anchoredPosition = {800, 800};
    // Asked between the moves and the switching on, so a list that missed the moves of elements
    // that take no pointer would have settled on their old places by now.
    EXPECT_EQ(ui.ControlAt({10, 10}), nullptr);
    badgeImage.raycastTarget = true;
    hintImage.enabled = true;
    EXPECT_EQ(ui.ControlAt({200, 200}), &badgeImage);
    EXPECT_EQ(ui.ControlAt({400, 400}), &hintImage);
    EXPECT_EQ(ui.ControlAt({10, 10}), nullptr);
    holder.GetComponent<RectTransform>()->anchoredPosition = {0, 0};  // now it places a target
    EXPECT_EQ(ui.ControlAt({10, 10}), &hintImage);
}

TEST_F(Hud, OverlappingElementsKeepTheirOrderThroughChanges) {
    auto& root = *world.FindGameObject("Canvas");
    auto& low = Element("Low", root, {0, 0}, {1, 1}, {0, 0});
    Image& lowImage = low.AddComponent<Image>();
    // Covers only the bottom left quarter, (0, 0) to (250, 500) on screen, so (100, 100) is under
    // both images and (400, 400) under low alone.
    auto& high = Element("High", root, {0, 0}, {0.5f, 0.5f}, {0, 0});
    Image& highImage = high.AddComponent<Image>();
    EXPECT_EQ(ui.ControlAt({100, 100}), &highImage) << "the later sibling on top";
    EXPECT_EQ(ui.ControlAt({400, 400}), &lowImage);
    EXPECT_EQ(ui.ControlAt({400, 950}), &lowImage) << "it covers the button too";

    high.GetComponent<RectTransform>()->anchorMax = {1, 1};
    EXPECT_EQ(ui.ControlAt({400, 400}), &highImage);
    EXPECT_EQ(ui.ButtonAt({400, 950}), nullptr);
    high.SetActive(false);
    EXPECT_EQ(ui.ControlAt({100, 100}), &lowImage);
    // Moved under the button: now the button's child, drawn and hit above the low cover.
    low.GetTransform().SetParent(&button->GetTransform(), false);
    // Low is still fully stretched, but now against the button, so it shrinks to the button's
    // rectangle and leaves (100, 100) uncovered.
    EXPECT_EQ(ui.ControlAt({400, 950}), &lowImage);
    EXPECT_EQ(ui.ButtonAt({400, 950}), button) << "a graphic inside the button passes the press on";
    EXPECT_EQ(ui.ControlAt({100, 100}), nullptr);
}

// A pulse animates the scale of a button (and so of its icon inside), frame after frame,
// and a move or turn of its transform that plays no part in the layout: each time the
// hit area is where the draw list puts the button, and the icon inside follows it.
TEST_F(Hud, APulsingButtonIsHitWhereItIsDrawnAtEveryFrame) {
    auto& icon = Element("Icon", button->GetGameObject(), {0, 0}, {0.5f, 1}, {0, 0});
    Image& iconImage = icon.AddComponent<Image>();
    auto& bar = *world.FindGameObject("TopBar");
    // Looks the graphic up in a fresh draw list on each call. A missing one marks the test as
    // failed but lets it run on, since gtest's fatal assertions can't be used in a function that
    // returns a value.
    auto drawnRect = [&](const Graphic* g) {
        for (const UiDrawItem& item : ui.DrawList())
            if (item.graphic == g) return item.screenRect;
        ADD_FAILURE() << "not drawn";
        return Rect{};
    };
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        // Swings between about 0.7 and 1.3, starting from exactly 1 at frame 0.
        const float pulse = 1 + 0.3f * std::sin(float(frame));
        button->GetTransform().SetLocalScale({pulse, pulse, 1});
        button->GetTransform().SetLocalPosition({float(frame), 0, 0});
        button->GetTransform().SetLocalEulerAngles({0, 0, 10.0f * float(frame)});
        if (frame == 6) bar.GetTransform().SetLocalScale({0.8f, 1, 1});  // a parent pulses too
        const Rect drawn = drawnRect(button->GetComponent<Graphic>());
        const Rect iconDrawn = drawnRect(&iconImage);
        // Just inside the right half (the icon covers the left half) and just outside.
        const glm::vec2 inside{drawn.max.x - 1, drawn.max.y - 1};
        EXPECT_EQ(ui.ControlAt(inside), button->GetComponent<Graphic>());
        EXPECT_EQ(ui.ControlAt({iconDrawn.min.x + 1, iconDrawn.min.y + 1}), &iconImage);
        EXPECT_EQ(ui.ButtonAt({iconDrawn.min.x + 1, iconDrawn.min.y + 1}), button);
        EXPECT_EQ(ui.ButtonAt({drawn.min.x - 1, drawn.min.y - 1}), nullptr);
        EXPECT_EQ(ui.ButtonAt({drawn.max.x + 1, inside.y}), nullptr);
    }
}

TEST_F(Hud, TheDrawListRunsBackToFrontWithTheButtonsLook) {
    button->interactable = false;
    std::vector<UiDrawItem> items = ui.DrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic, topBar);
    EXPECT_EQ(items[1].graphic, button->GetComponent<Graphic>());
    EXPECT_EQ(items[1].color, button->disabledColor) << "the disabled look";
    ASSERT_NE(items[2].label, nullptr);
    EXPECT_EQ(items[2].label->text, "1.5K");
    // The label is stretched over the button with no size of its own, so it shares the button's
    // rectangle; its scale is that of the canvas.
    EXPECT_EQ(items[2].screenRect, (Rect{{375, 925}, {475, 975}}));
    EXPECT_FLOAT_EQ(items[2].scale, 0.5f);
}

TEST(CanvasScale, FitsTheReferenceResolutionByWidthHeightOrBetween) {
    World world;
    auto& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    canvas.referenceResolution = {1080, 1920};
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    // At 1080 x 960 the width ratio is 1 and the height ratio 0.5. The match weighs their
    // logarithms, so halfway gives 2^(0.5 * 0 + 0.5 * -1) = 0.7071, not the plain average of 0.75.
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},          // the same shape, half the size
        {{1080, 960}, 0, 1},               // by width
        {{1080, 960}, 1, 0.5f},            // by height
        {{1080, 960}, 0.5f, 0.70710677f},  // halfway on the logarithmic scale
    };
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.scale);
    }
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({100, 100}), 2);
}

TEST(CanvasScale, ExpandKeepsTheWholeReferenceOnTheScreenAndShrinkFillsIt) {
    World world;
    auto& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>();
    canvas.referenceResolution = {900, 720};
    struct Case {
        glm::vec2 screen;
        CanvasScreenMatchMode mode;
        float scale;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. 1280 x 720 gives 1280 /
    // 900 = 1.42 and 720 / 720 = 1, so Expand yields 1 and Shrink 1.42.
    const Case cases[] = {
        {{1280, 720}, CanvasScreenMatchMode::Expand, 1},     // wider: the height fits
        {{720, 1280}, CanvasScreenMatchMode::Expand, 0.8f},  // portrait: the width fits
        {{1800, 1440}, CanvasScreenMatchMode::Expand, 2},    // the same shape, twice the size
        {{1280, 720}, CanvasScreenMatchMode::Shrink, 1280.0f / 900},
        {{720, 1280}, CanvasScreenMatchMode::Shrink, 1280.0f / 720},
    };
    for (const Case& c : cases) {
        canvas.screenMatchMode = c.mode;
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.scale);
        // In its own units the canvas is the screen divided by the scale: Shrink at 1280 x 720
        // gives 900 x 506.25. The side that fits exactly may be off by rounding, hence the
        // tolerance.
        const glm::vec2 size = canvas.Frame(c.screen).rect.Size();
        if (c.mode == CanvasScreenMatchMode::Expand)
            EXPECT_TRUE(size.x >= 900 - 1e-3f && size.y >= 720 - 1e-3f) << "the reference is inside the canvas";
        else
            EXPECT_TRUE(size.x <= 900 + 1e-3f && size.y <= 720 + 1e-3f) << "the canvas is inside the reference";
    }
}

TEST(UiLayout, AnElementOutsideACanvasIsNamed) {
    World world;
    auto& stray = world.CreateGameObject("Stray").AddComponent<RectTransform>();
    try {
        (void)stray.ScreenRect({100, 100});
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "UI element 'Stray' is not under a Canvas");
    }
}

// --- pressing buttons -----------------------------------------------------------------

namespace {

// Records the button's events in a journal, so that one comparison covers both their order and
// their count. The constructor can use button because the Hud base is built first.
class Pressing : public Hud {
protected:
    Pressing() {
        button->onPress.Add([this] { journal.push_back("press"); });
        button->onRelease.Add([this] { journal.push_back("release"); });
        button->onClick.Add([this] { journal.push_back("click"); });
    }
    std::vector<std::string> journal;
    const glm::vec2 over{400, 950}, beside{480, 950};
};

}  // namespace

TEST_F(Pressing, AClickNeedsAnInteractableButtonAndTheUpOverIt) {
    ui.PointerDown(0, over);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    ui.PointerUp(0, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_FALSE(button->IsPressed());

    journal.clear();
    ui.PointerDown(0, over);
    ui.PointerUp(0, beside);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"})) << "slid off: no click";

    journal.clear();
    button->interactable = false;
    ui.PointerDown(0, over);
    ui.PointerUp(0, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"})) << "disabled: press and release only";

    journal.clear();
    ui.PointerDown(0, beside);
    ui.PointerUp(0, over);
    EXPECT_TRUE(journal.empty()) << "an up over the button after a down elsewhere is nothing";
}

TEST_F(Pressing, EachFingerPressesOnItsOwn) {
    ui.PointerDown(1, over);
    ui.PointerDown(2, over);
    // Finger 1 lets go off the button: its release is sent without a click, and the button stays
    // pressed until finger 2 is up as well.
    ui.PointerUp(1, beside);
    EXPECT_TRUE(button->IsPressed()) << "the second finger still holds it";
    ui.PointerUp(2, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "press", "release", "release", "click"}));
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(Pressing, AButtonHiddenByItsReleaseGivesNoClick) {
    // This runs between release and click, so the click has to depend on the button's state after
    // the release handlers, not before them.
    button->onRelease.Add([this] { button->GetGameObject().SetActive(false); });
    ui.PointerDown(0, over);
    ui.PointerUp(0, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"}));

    journal.clear();
    // The hiding handler is still attached but doesn't run in this half, as the button is gone
    // before the up.
    button->GetGameObject().SetActive(true);
    ui.PointerDown(0, over);
    // From here on button points to a destroyed object, so only the journal is read.
    world.DestroyImmediate(button->GetGameObject());
    ui.PointerUp(0, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"press"})) << "a destroyed button is forgotten";
}
