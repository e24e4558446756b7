// Typed stores: tweens that write a float in place or a UI element's colour, and the
// fast pass that running value tweens take. The fast pass must write exactly what the
// full path writes (a linked tween always takes the full path), whatever the settings.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// One row of settings, applied alike to the three tweens under comparison. It holds plain values,
// so a row can be built inline in the parameter list.
struct StoreCase {
    const char* name;
    Ease ease;
    int loops;
    LoopType loopType;
    float delay;
    bool unscaled;
    int from;  // 0: none, 1: From(), 2: From(value)
};

class TypedFloatMatchesFullPath : public testing::TestWithParam<StoreCase> {};

// Three tweens with the same settings: a float written in place, a setter (both run in
// the fast pass once started), and a linked setter, which always takes the full path.
TEST_P(TypedFloatMatchesFullPath, BitForBitEveryFrame) {
    const StoreCase& c = GetParam();
    World world;
    Tweens& tweens = world.Get<Tweens>();
    GameObject& owner = world.CreateGameObject("Owner");
    float typed = 2, set = 2, linked = 2;
    std::vector<std::string> events;
    // The handle is passed by value, yet the settings reach the tween it refers to. From comes
    // last because it writes to the target at once: plain From jumps to 9 and plays back to 2, and
    // From(-4) starts there and ends at 9.
    const auto configure = [&](Tween t, const char* name) {
        t.SetEase(c.ease).SetLoops(c.loops, c.loopType).SetDelay(c.delay).SetUpdate(c.unscaled);
        t.OnStart([&events, name] { events.push_back(std::string(name) + " start"); });
        t.OnComplete([&events, name] { events.push_back(std::string(name) + " complete"); });
        if (c.from == 1) t.From();
        if (c.from == 2) t.From(-4.0f);
        return t;
    };
    configure(tweens.To(typed, 9, 0.7f), "typed");
    configure(tweens.To([&] { return set; }, [&](float v) { set = v; }, 9, 0.7f), "set");
    // The link is the only difference in route between this tween and the setter one above. The
    // owner lives through the whole test, so the link never ends the tween.
    configure(tweens.To([&] { return linked; }, [&](float v) { linked = v; }, 9, 0.7f).SetLink(owner), "linked");
    // In the unscaled case scaled time stands still, so a tween that ignored SetUpdate would not
    // move or complete, and the event list would come up short.
    world.GetTime().SetTimeScale(c.unscaled ? 0.0f : 1.0f);
    for (int frame = 0; frame < 120; ++frame) {
        // Uneven steps make frames land at irregular points in loops and delays. The 120 frames
        // add up to about 2.6 seconds, more than the longest run of three 0.7 second loops.
        world.Tick(frame % 7 == 0 ? 0.05f : 0.0167f);
        // The comparison is exact, with no tolerance, so both routes have to do the same float
        // arithmetic in the same order. ASSERT stops at the first frame that differs.
        ASSERT_EQ(typed, linked) << "frame " << frame;
        ASSERT_EQ(set, linked) << "frame " << frame;
    }
    // Within a frame, callbacks follow the order in which the tweens were made. All three also
    // have to start in one frame and complete in one frame, or the names would interleave
    // differently.
    EXPECT_EQ(events, (std::vector<std::string>{"typed start", "set start", "linked start", "typed complete",
                                                "set complete", "linked complete"}));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TypedFloatMatchesFullPath,
    testing::Values(StoreCase{"DefaultEase", Ease::Unset, 1, LoopType::Restart, 0, false, 0},
                    StoreCase{"Linear", Ease::Linear, 1, LoopType::Restart, 0, false, 0},
                    StoreCase{"OutBounce", Ease::OutBounce, 1, LoopType::Restart, 0, false, 0},
                    StoreCase{"OutBackHasParams", Ease::OutBack, 1, LoopType::Restart, 0, false, 0},
                    StoreCase{"RestartLoops", Ease::InOutSine, 3, LoopType::Restart, 0, false, 0},
                    StoreCase{"YoyoLoops", Ease::OutQuad, 3, LoopType::Yoyo, 0, false, 0},
                    StoreCase{"IncrementalLoops", Ease::InCubic, 3, LoopType::Incremental, 0, false, 0},
                    StoreCase{"Delayed", Ease::Linear, 2, LoopType::Yoyo, 0.3f, false, 0},
                    StoreCase{"Unscaled", Ease::OutSine, 2, LoopType::Restart, 0.1f, true, 0},
                    StoreCase{"FromTheEnd", Ease::InQuad, 1, LoopType::Restart, 0, false, 1},
                    StoreCase{"FromAValue", Ease::OutQuad, 2, LoopType::Incremental, 0.2f, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Each target kind the fast pass writes, set up twice: the second tween is linked, so
// it takes the full path. Both targets must hold the same bits after every frame.
struct TargetCase {
    const char* name;
    // Called once per object, so the two tweens share nothing but their settings.
    std::function<Tween(Tweens&, GameObject&)> make;
    // Widens whatever the tween writes to four floats, so one comparison serves positions,
    // rectangles and colours alike.
    std::function<glm::vec4(GameObject&)> read;
};

class TypedTargetsMatchFullPath : public testing::TestWithParam<TargetCase> {};

TEST_P(TypedTargetsMatchFullPath, BitForBitEveryFrame) {
    const TargetCase& c = GetParam();
    World world;
    Tweens& tweens = world.Get<Tweens>();
    GameObject& parent = world.CreateGameObject("Parent");
    // With an offset and a scale of 2 on the parent, world and local values differ: local (0.5,
    // -1, 2) is world (2, 0, 7). A world move that skipped the conversion would show.
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& fast = world.CreateGameObject("Fast", &parent.GetTransform());
    GameObject& full = world.CreateGameObject("Full", &parent.GetTransform());
    GameObject& owner = world.CreateGameObject("Owner");
    for (GameObject* g : {&fast, &full}) {
        g->AddComponent<RectTransform>();
        // Four different channel values reveal a channel that is swapped or written by mistake.
        g->AddComponent<Image>().color = {0.9f, 0.8f, 0.7f, 0.6f};
        g->GetTransform().SetLocalPosition({0.5f, -1, 2});
    }
    const auto configure = [](Tween t) {
        return t.SetEase(Ease::InOutSine).SetLoops(3, LoopType::Yoyo).SetDelay(0.1f);
    };
    Tween a = configure(c.make(tweens, fast));
    // The link is added after the shared settings, and only to this tween, which sends it down the
    // full path.
    configure(c.make(tweens, full)).SetLink(owner);
    // The frames add up to about 3.35 seconds, against a 0.1 delay plus three loops of 0.6, or 1.9
    // in all. The tween is therefore over well before the final check.
    for (int frame = 0; frame < 150; ++frame) {
        world.Tick(frame % 5 == 0 ? 0.045f : 0.0167f);
        ASSERT_EQ(c.read(fast), c.read(full)) << "frame " << frame;
    }
    EXPECT_FALSE(a.IsActive());
}

glm::vec4 Position(GameObject& g) { return {g.GetTransform().Position(), 0}; }
glm::vec4 LocalPosition(GameObject& g) { return {g.GetTransform().LocalPosition(), 0}; }
glm::vec4 Scale(GameObject& g) { return {g.GetTransform().LocalScale(), 0}; }
// Reads both fields, so an AnchorPos tween that disturbed the size, or a SizeDelta tween that
// disturbed the position, would break the match.
glm::vec4 Rect(GameObject& g) {
    auto* r = g.GetComponent<RectTransform>();
    return {r->anchoredPosition, r->sizeDelta};
}
glm::vec4 Colour(GameObject& g) { return g.GetComponent<Image>()->color; }

// Between them the rows cover two, three and four component targets, snapping, and both forms of
// From.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedTargetsMatchFullPath,
    testing::Values(TargetCase{"Move",
                               [](Tweens& t, GameObject& g) {
                                   return t.Move(g.GetTransform(), {4, 5, 6}, 0.6f);
                               },
                               Position},
                    TargetCase{"LocalMoveSnapping",
                               [](Tweens& t, GameObject& g) {
                                   return t.LocalMove(g.GetTransform(), {40, -5, 6}, 0.6f, true);
                               },
                               LocalPosition},
                    TargetCase{"Scale",
                               [](Tweens& t, GameObject& g) {
                                   return t.Scale(g.GetTransform(), {3, 0.5f, 1}, 0.6f);
                               },
                               Scale},
                    TargetCase{"AnchorPos",
                               [](Tweens& t, GameObject& g) {
                                   return t.AnchorPos(*g.GetComponent<RectTransform>(), {30, -20}, 0.6f);
                               },
                               Rect},
                    TargetCase{"SizeDelta",
                               [](Tweens& t, GameObject& g) {
                                   return t.SizeDelta(*g.GetComponent<RectTransform>(), {300, 200}, 0.6f).From();
                               },
                               Rect},
                    TargetCase{"Tint",
                               [](Tweens& t, GameObject& g) {
                                   return t.Tint(*g.GetComponent<Image>(), {0, 0.5f, 1, 1}, 0.6f);
                               },
                               Colour},
                    TargetCase{
                        "Fade",
                        [](Tweens& t, GameObject& g) { return t.Fade(*g.GetComponent<Image>(), 0, 0.6f).From(1.0f); },
                        Colour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenStores, ATransformDestroyedWhileItsTweenRunsEndsItQuietly) {
    World world;
    Tweens& tweens = world.Get<Tweens>();
    GameObject& g = world.CreateGameObject("Doomed");
    std::vector<std::string> journal;
    Tween t = tweens.Scale(g.GetTransform(), {3, 3, 3}, 1).OnComplete([&] { journal.push_back("complete"); });
    world.Tick(0.25f);
    world.Tick(0.25f);  // running in the fast pass
    // Removes the object between two ticks, while the tween is still active. The tween has to
    // notice before it writes again, and it ends without OnComplete.
    world.DestroyImmediate(g);
    world.Tick(0.25f);
    EXPECT_FALSE(t.IsActive());
    world.Tick(1);
    EXPECT_TRUE(journal.empty());
}

class TweenStoresTest : public testing::Test {
protected:
    World world;
    Tweens& tweens = world.Get<Tweens>();
    std::vector<std::string> journal;
};

TEST_F(TweenStoresTest, SettingsChangedWhileRunningReachTheFastPass) {
    GameObject& owner = world.CreateGameObject("Owner");
    float typed = 0, linked = 0;
    Tween a = tweens.To(typed, 1, 1).SetEase(Ease::Linear);
    Tween b =
        tweens.To([&] { return linked; }, [&](float v) { linked = v; }, 1, 1).SetEase(Ease::Linear).SetLink(owner);
    world.Tick(0.25f);
    // The loop copies the handles, but both copies still refer to the running tweens. Ease, loop
    // count and clock all change after a quarter of the run has been played.
    for (Tween t : {a, b}) t.SetEase(Ease::InQuad).SetLoops(4, LoopType::Yoyo).SetUpdate(true);
    world.GetTime().SetTimeScale(0);
    // Four loops last 4 seconds, of which 0.25 has passed. Forty frames of 0.1 bring the total to
    // 4.25, so the end does not hang on rounding.
    for (int frame = 0; frame < 40; ++frame) {
        world.Tick(0.1f);
        ASSERT_EQ(typed, linked) << "frame " << frame;
    }
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenStoresTest, AFloatInPlaceReachesItsEndAndFiresItsCallbacksInOrder) {
    float value = 3;
    Tween t = tweens.To(value, 7, 1)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f)
                  .OnStart([&] { journal.push_back("start at " + std::to_string(int(value))); })
                  .OnComplete([&] { journal.push_back("complete"); });
    value = 5;  // the start is read when the delay ends
    world.Tick(0.25f);
    EXPECT_EQ(value, 5);
    // At 0.75 the 0.5 delay has used up part of this tick and 0.25 remains for motion: 5 + 0.25 *
    // (7 - 5) = 5.5. The time left over from the delay is not lost.
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(value, 5.5f);
    // The end is compared exactly: the last write is the end value itself, however far the tick
    // overshoots.
    world.Tick(1);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"start at 5", "complete"}));
}

TEST_F(TweenStoresTest, ALinkedFloatStopsWritingOnceItsOwnerIsDestroyed) {
    GameObject& owner = world.CreateGameObject("Owner");
    float value = 0;
    Tween t = tweens.To(value, 1, 1).SetLink(owner).OnComplete([&] { journal.push_back("complete"); });
    world.Tick(0.25f);
    // Taken after one frame, when the default OutQuad has brought the value to about 0.44. Any
    // later write would change it.
    const float written = value;
    EXPECT_GT(written, 0);
    world.DestroyImmediate(owner);
    world.Tick(0.25f);
    world.Tick(1);
    EXPECT_EQ(value, written);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenStoresTest, ATweenKilledMidPassByAnEarlierOneIsNotWritten) {
    float first = 0, second = 0, third = 0;
    int writes = 0;
    // Declared ahead of the setter that captures it by reference, and filled in below before the
    // first tick.
    Tween victim;
    tweens.To([&] { return first; },
              [&](float v) {
                  first = v;
                  // The second write happens in the second tick. A kill at the first write would
                  // come before the victim had started, and would not test a running one.
                  if (++writes == 2) victim.Kill();
              },
              1, 1);
    // It has to be made after the killer, because tweens update in creation order. The other way
    // round, it would already be written when the kill arrives.
    victim = tweens.To(second, 1, 1);
    Tween survivor = tweens.To(third, 1, 1);
    world.Tick(0.25f);  // all start through the full path
    const float before = second;
    EXPECT_GT(before, 0);
    world.Tick(0.25f);  // the fast pass: the kill comes before the victim's turn
    EXPECT_EQ(second, before);
    EXPECT_FALSE(victim.IsActive());
    // The pass goes on behind the killed tween: the survivor is at 0.75, against the 0.4375 of the
    // frame before.
    EXPECT_GT(third, before);
    EXPECT_TRUE(survivor.IsActive());
}

TEST_F(TweenStoresTest, ATweenCompletedByAnotherJumpsToItsEnd) {
    float a = 0, b = 0;
    // Made first, so it has already moved in the frame in which the other one completes it. The
    // jump to 10 then overrides that partial value.
    Tween later = tweens.To(b, 10, 1).OnComplete([&] { journal.push_back("b complete"); });
    tweens.To(a, 1, 0.5f).OnComplete([&] {
        journal.push_back("a complete");
        later.Complete();
    });
    world.Tick(0.25f);
    world.Tick(0.3f);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"a complete", "b complete"}));
    // The record has been completed, so another tick neither writes a value from the middle of the
    // run nor fires the callback again.
    world.Tick(0.3f);
    EXPECT_EQ(b, 10);
}

TEST_F(TweenStoresTest, TweensMadeBySettersDuringThePassWaitAndTheRestStillMove) {
    // Enough new tweens in the middle of the pass to make the pool grow under it.
    std::vector<float> early(100), made(2000), late(100);
    // The tween keeps the address of the element, so these vectors keep their size for as long as
    // the tweens run.
    for (float& v : early) tweens.To(v, 1, 1).SetEase(Ease::Linear);
    // Lets the batch be made only at the first write, since the setter runs again in the next
    // frame.
    bool madeThem = false;
    float trigger = 0;
    tweens.To([&] { return trigger; },
              [&](float v) {
                  trigger = v;
                  if (madeThem) return;
                  madeThem = true;
                  for (float& m : made) tweens.To(m, 1, 1).SetEase(Ease::Linear);
              },
              1, 1);
    for (float& v : late) tweens.To(v, 1, 1).SetEase(Ease::Linear);
    // The batch of 2000 is made inside this tick, with 100 tweens already updated and 100 still to
    // come. The later ones have to move in this same frame for their 0.5 to come out after the
    // next.
    world.Tick(0.25f);
    world.Tick(0.25f);
    for (float v : early) ASSERT_FLOAT_EQ(v, 0.5f);
    for (float v : late) ASSERT_FLOAT_EQ(v, 0.5f);
    for (float v : made) ASSERT_FLOAT_EQ(v, 0.25f);  // first moved in the frame after they were made
}

TEST_F(TweenStoresTest, TintReachesTheColourAndFadeChangesOnlyTheAlpha) {
    Image& tinted = world.CreateGameObject("Tinted").AddComponent<Image>();
    Image& faded = world.CreateGameObject("Faded").AddComponent<Image>();
    tinted.color = {1, 1, 1, 1};
    faded.color = {0.2f, 0.4f, 0.6f, 1};
    tweens.Tint(tinted, {0, 0.5f, 1, 0.5f}, 1).SetEase(Ease::Linear);
    tweens.Fade(faded, 0, 1).SetEase(Ease::Linear);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(tinted.color.x, 0.5f);
    EXPECT_FLOAT_EQ(tinted.color.y, 0.75f);
    EXPECT_FLOAT_EQ(tinted.color.z, 1);
    EXPECT_FLOAT_EQ(tinted.color.w, 0.75f);
    // Compared exactly, because a fade must leave red, green and blue with the very bits they had.
    EXPECT_EQ(faded.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    world.Tick(0.6f);
    EXPECT_EQ(tinted.color, (Color{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(faded.color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(TweenStoresTest, AFadeFromAValueAndColourLoops) {
    Image& image = world.CreateGameObject("Glint").AddComponent<Image>();
    image.color = {1, 0, 0, 0.2f};
    // The fade runs from 0.6 to 1 and back. The alpha of 0.2 set above plays no part once From has
    // replaced the start.
    Tween t = tweens.Fade(image, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).From(0.6f);
    EXPECT_FLOAT_EQ(image.color.w, 0.6f);  // at once
    world.Tick(1.5f);
    EXPECT_FLOAT_EQ(image.color.w, 0.8f);  // halfway back
    world.Tick(1);
    EXPECT_FLOAT_EQ(image.color.w, 0.6f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(glm::vec3(image.color), glm::vec3(1, 0, 0));
    // A tint animates four channels, so a single float does not fit as its start. Fade accepts one
    // because only alpha moves.
    EXPECT_THROW(tweens.Tint(image, {0, 0, 0, 0}, 1).From(0.5f), std::invalid_argument);
}

TEST_F(TweenStoresTest, AColourTweenWhoseElementIsDestroyedEndsQuietly) {
    GameObject& g = world.CreateGameObject("Doomed");
    Image& image = g.AddComponent<Image>();
    // The first tick fires OnStart while the element still exists. Its destruction ends the tween
    // without OnComplete.
    Tween t = tweens.Tint(image, {0, 0, 0, 0}, 1).OnStart([&] { journal.push_back("start"); }).OnComplete([&] {
        journal.push_back("complete");
    });
    world.Tick(0.25f);
    world.DestroyImmediate(g);
    world.Tick(0.25f);
    world.Tick(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    t.Complete();  // still safe
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
}

TEST_F(TweenStoresTest, ASetterTweenInTheRecordOfAFloatInPlaceWritesOnlyThroughItsSetter) {
    float old = 5, set = 0;
    // The kill frees the record, and the next tween takes it over. An address left in it would let
    // that tween write to old as well.
    tweens.To(old, 1, 1).Kill();
    tweens.To([&] { return set; }, [&](float v) { set = v; }, 1, 1).SetEase(Ease::Linear);  // reuses the record
    world.Tick(0.5f);
    EXPECT_EQ(old, 5);
    EXPECT_FLOAT_EQ(set, 0.5f);
}

TEST_F(TweenStoresTest, KillCompletingAFloatInPlaceWritesItsEnd) {
    float value = 0;
    Tween t =
        tweens.To(value, 4, 1).SetLoops(3, LoopType::Incremental).OnComplete([&] { journal.push_back("complete"); });
    // Half a second is still inside the first loop, so the kill has to account for loops that were
    // never played.
    world.Tick(0.5f);
    t.Kill(true);
    // Incremental loops add 4 apiece, so the end of the third is 3 * 4 = 12. The end of the
    // current loop alone would be 4.
    EXPECT_EQ(value, 12);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
}

}  // namespace
