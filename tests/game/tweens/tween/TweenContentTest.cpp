// The tween player and its assets authored as content: loading, playing, validation.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/GameTypes.h"
#include "game/tweens/tween/DOPlayer.h"
#include "game/tweens/tween/DOScaler.h"

using namespace engine;
using namespace game;

namespace {

// The z of 9 is a decoy: ToZ makes the tween keep the target's current z, while x goes to 3 and y
// to 2.
constexpr const char* kPulse = R"({
  "$type": "DOScaler",
  "Duration": 1.0, "Ease": "Linear",
  "TargetScale": {"ToType": ["ToZ"], "x": 3, "y": 2, "z": 9}
})";

// References are written as an object path, a colon and a component type, and assets are named by
// their path in the content source. The Pulse entry plays by itself on start, while Intro is set
// to DontPlay, so it is loaded without disturbing the scale that the test measures.
constexpr const char* kButton = R"({
  "$type": "Template",
  "root": {
    "name": "Button",
    "components": [{
      "$type": "DOPlayer",
      "TweenDOers": [{"Name": "Pulse", "PlayOptions": "PlayOnStart", "KillOptions": "KillComplete",
                      "Target": "Button:Transform", "Tween": "tweens/Pulse.json"}],
      "SequenceDOers": [{"Name": "Intro", "PlayOptions": "DontPlay", "LoopCount": 2, "LoopType": "Yoyo",
                         "Tweens": [{"TweenType": "Append", "Target": "Button:Transform", "Tween": "tweens/Pulse.json"},
                                    {"TweenType": "AppendInverval", "IntervalTime": 0.5}]}]
    }]
  }
})";

// Runs validation over in-memory files, given as path and text, and returns each issue in its
// printed form so that tests can compare paths and wording together.
std::vector<std::string> Problems(std::map<std::string, std::string> files) {
    std::vector<std::string> out;
    for (auto& issue : AssetDatabase::Check(MemoryContentSource(std::move(files)))) out.push_back(issue.ToString());
    return out;
}

}  // namespace

TEST(TweenContent, AnAuthoredPlayerPlaysItsAuthoredAsset) {
    // Registration comes before the content that names these types in its "$type" fields is read.
    RegisterGameTypes();
    MemoryContentSource source(
        std::map<std::string, std::string>{{"tweens/Pulse.json", kPulse}, {"Button.json", kButton}});
    AssetDatabase db(source);
    auto pulse = db.Get<DOScaler>("tweens/Pulse.json");
    EXPECT_EQ(pulse->Ease, Ease::Linear);
    EXPECT_TRUE(pulse->TargetScale.HasToZ());

    World world;
    // The template builds the object in the world and hands back its DOPlayer, so the player's own
    // transform is the one that Button:Transform refers to.
    auto* player = db.Get<Template>("Button.json")->Instantiate<DOPlayer>(world, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->SequenceDOers.size(), 1u);
    EXPECT_EQ(player->SequenceDOers[0].Tweens.size(), 2u);
    Transform& t = player->GetTransform();
    world.Tick(0.25);  // Start plays it, and it runs from that frame on
    // The two quarter seconds together make half of the one-second pulse, so x is 1 + 0.5 * (3 -
    // 1) = 2.
    world.Tick(0.25);
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-4);  // halfway from 1 to 3, linearly
    EXPECT_NEAR(t.LocalScale().z, 1.0f, 1e-4);  // ToZ keeps the current z
    player->SetEnabled(false);                  // KillComplete jumps to the end
    EXPECT_NEAR(t.LocalScale().x, 3.0f, 1e-4);
    EXPECT_NEAR(t.LocalScale().y, 2.0f, 1e-4);
}

TEST(TweenContent, RepeatedEntryNamesAndUnknownEasesAreReported) {
    RegisterGameTypes();
    // The two entries called Same stand in different lists, so names have to be unique across
    // TweenDOers and SequenceDOers together. Apart from the name, the entries are valid, which
    // keeps the count at two.
    auto problems = Problems({{"tweens/Pulse.json", R"({"$type": "DOScaler", "Ease": "OutWobble"})"},
                              {"tweens/Grow.json", R"({"$type": "DOScaler"})"},
                              {"P.json", R"({"$type": "Template", "root": {"name": "P", "components": [{
                                  "$type": "DOPlayer",
                                  "TweenDOers": [{"Name": "Same", "Target": "P:Transform",
                                    "Tween": "tweens/Grow.json"}],
                                  "SequenceDOers": [{"Name": "Same"}]}]}})"}});
    ASSERT_EQ(problems.size(), 2u);
    // The checks rely on the order of the issues: P.json comes before tweens/Pulse.json, as it
    // does in the sorted file map.
    EXPECT_NE(problems[0].find("P.json:/root/components/0/TweenDOers: the entry name 'Same' is used more than once"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("tweens/Pulse.json:/Ease:"), std::string::npos) << problems[1];
}

// What playing an entry refuses (no tween asset, a target the asset cannot move), refused by
// validation at the entry's field.
TEST(TweenContent, AnEntryNeedsItsTweenAndATargetOfTheKindTheTweenMoves) {
    RegisterGameTypes();
    // An entry fragment is spliced into the DOPlayer of one fixed template, whose root P has a
    // child Ui with a RectTransform. Grow moves a Transform and Slide a RectTransform, so swapping
    // targets gives the mismatches. In the sequence case the wait at index 0 needs no asset, but
    // the Join at index 1 does, and its missing target brings no second issue.
    struct Case {
        const char* entry;
        const char* problem;  // empty: none
    } cases[] = {
        {R"("TweenDOers": [{"Target": "P:Transform", "Tween": "tweens/Grow.json"}])", ""},
        {R"("TweenDOers": [{"Target": "P/Ui:RectTransform", "Tween": "tweens/Slide.json"}])", ""},
        {R"("TweenDOers": [{"Target": "P:Transform"}])",
         "P.json:/root/components/0/TweenDOers/0/Tween: names no Tween asset, which playing the entry needs"},
        {R"("TweenDOers": [{"Tween": "tweens/Grow.json"}])",
         "P.json:/root/components/0/TweenDOers/0/Target: tweens/Grow.json tweens a Transform, and there is no target"},
        {R"("TweenDOers": [{"Target": "P/Ui:RectTransform", "Tween": "tweens/Grow.json"}])",
         "P.json:/root/components/0/TweenDOers/0/Target: tweens/Grow.json tweens a Transform, which the target on 'Ui' "
         "is not"},
        {R"("TweenDOers": [{"Target": "P:Transform", "Tween": "tweens/Slide.json"}])",
         "P.json:/root/components/0/TweenDOers/0/Target: tweens/Slide.json tweens a RectTransform, which the target on "
         "'P' "
         "is not"},
        {R"("SequenceDOers": [{"Tweens": [{"TweenType": "AppendInverval", "IntervalTime": 1}, )"
         R"({"TweenType": "Join"}]}])",
         "P.json:/root/components/0/SequenceDOers/0/Tweens/1/Tween: names no Tween asset, which this kind of step "
         "plays"},
        {R"("SequenceDOers": [{"Tweens": [{"TweenType": "Append", "Target": "P:Transform", )"
         R"("Tween": "tweens/Slide.json"}]}])",
         "P.json:/root/components/0/SequenceDOers/0/Tweens/0/Target: tweens/Slide.json tweens a RectTransform, which "
         "the "
         "target on 'P' is not"},
    };
    for (const Case& c : cases) {
        auto problems = Problems({{"tweens/Grow.json", R"({"$type": "DOScaler"})"},
                                  {"tweens/Slide.json", R"({"$type": "DOAnchorMover"})"},
                                  {"P.json", std::string(R"({"$type": "Template", "root": {"name": "P", "components": [{
                                      "$type": "DOPlayer", )") +
                                                 c.entry + R"(}], "children": [
                                      {"name": "Ui", "components": [{"$type": "RectTransform"}]}]}})"}});
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << c.entry << ": " << testing::PrintToString(problems);
            continue;
        }
        // ASSERT stops the test here, because the next line indexes the first problem and an empty
        // list has none.
        ASSERT_EQ(problems.size(), 1u) << c.entry << ": " << testing::PrintToString(problems);
        // The full text is compared, so a change to the wording or the field path of these issues
        // has to be made here as well.
        EXPECT_EQ(problems[0], c.problem) << c.entry;
    }
}
