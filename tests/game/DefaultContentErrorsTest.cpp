// The default content with one mistake a level designer is likely to make, file by file:
// validation names the file and the field, in the words docs/content.md shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "game/GameTypes.h"

using namespace game;

namespace {

// One case of the suite: a single text edit to one content file, and the one issue that validation
// must report for it. CapacityNotPositive, for instance, turns "60," into "-5," in
// settings/Level1Chargers.json and expects a complaint about /ChargerCapacities/1. The edit works
// on raw text and not on parsed JSON, so the same struct can also damage a binary file such as
// sounds/Coin.ogg.
struct Mistake {
    // Becomes the last part of the test's name through the lambda that closes the instantiation,
    // so it must be unique among the cases and hold only characters GoogleTest accepts there,
    // which rules out spaces and dashes.
    const char* name;
    // Path of the file to edit, spelt exactly as the embedded content lists it. The issue may name
    // another file: CapacityMissing edits settings/Level1Chargers.json but is reported at
    // levels/Level1.json, where the capacities and the level template with its chargers come
    // together.
    std::string file;
    // Text to look for, matched character by character, so line breaks and indentation count:
    // "60,\n  140" is found only while the file is laid out that way. Only the first match is
    // edited, so the text must be long enough to hit the intended place first.
    // ScreenWithoutItsPanel therefore starts at the "$type" line above the field it removes.
    std::string from;
    // Replacement text, of any length. Empty removes the match: NoWindmillTemplate takes the comma
    // and the line break with the field, so that what remains is still valid JSON and the missing
    // field is what gets reported. To add a field, the matched text is repeated with the new one
    // behind it, as NegativeDelay does with "Delay" after "Duration".
    std::string to;
    // The complete text of the issue: the file, then for most cases the path to the field inside
    // it, then the message. List positions in the path count from 0, so the look
    // 'Windmill/Visual/L7' is reported at /_windmillLevelObjects/5, the sixth entry. Rewording a
    // message, adding a member to an enum that is listed in one, or moving objects within a scene
    // or template changes the text expected here.
    std::string issue;
};

// Carries no state of its own; it ties the test body and the list of cases together under one
// suite name and parameter type.
class DefaultContentErrors : public testing::TestWithParam<Mistake> {};

// Runs once for each case: copies the embedded content into memory, applies the edit, validates
// the whole set and compares the issues found. Every case starts from a fresh copy, so no edit
// reaches the next one.
TEST_P(DefaultContentErrors, AreReportedWithTheFileAndTheField) {
    const Mistake& m = GetParam();
    // Has to come before the check, which judges the files by the registered types and their
    // fields. It runs again for each case in the same process, so registration must tolerate being
    // repeated.
    RegisterGameTypes();
    // Holds all files and not just the edited one, because references cross files: with a single
    // file present, its references to the others would be reported as unresolved too.
    std::map<std::string, std::string> files;
    // The copy takes the size explicitly instead of stopping at a zero byte, since the content
    // includes Ogg sounds, whose headers contain zeros.
    for (const engine::EmbeddedFile& file : engine::EmbeddedContentFiles())
        files[file.path] = std::string(reinterpret_cast<const char*>(file.data), file.size);
    // Using at() makes a mistyped path throw and fail the case, where operator[] would quietly add
    // an empty file. The reference matters as well: the edit must land in the map that is
    // validated below.
    std::string& text = files.at(m.file);
    const auto at = text.find(m.from);
    // Stops the case here when the content no longer holds the text, and prints what was sought.
    // Going on would call replace() with npos, which throws std::out_of_range without saying which
    // text was missing.
    ASSERT_NE(at, std::string::npos) << m.from;
    // Swaps exactly the matched characters and leaves later occurrences alone. In CapacityMissing,
    // "60,\n  140" shrinks to "60": the comma goes with the number, the list stays well formed,
    // and 2 capacities remain for 3 chargers.
    text.replace(at, m.from.size(), m.to);

    // Issues are gathered as text so that a failed comparison prints them in full, ready to be
    // held against the expected wording.
    std::vector<std::string> issues;
    // Validation covers the whole edited set, which is how a mistake in one file can surface as an
    // issue in another that refers to it.
    for (const engine::ContentIssue& issue : engine::AssetDatabase::Check(engine::MemoryContentSource(files)))
        issues.push_back(issue.ToString());
    // Comparing whole lists asks for more than the expected message being present. A second
    // complaint caused by the same mistake fails the case, and so does an issue in an untouched
    // file, so each case also requires the rest of the default content to validate without issues.
    EXPECT_EQ(issues, std::vector<std::string>{m.issue});
}

// Test names come out as
// Cases/DefaultContentErrors.AreReportedWithTheFileAndTheField/CurrencyAsText, which is the form
// to use in a filter. Edits that span lines are written as ordinary strings with \n, the others
// mostly as raw strings to spare escaping the quotes. Neighbouring string pieces in an expected
// issue are joined without anything between them, so a space at a break has to be written inside
// one of the pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultContentErrors,
    testing::Values(
        Mistake{"CurrencyAsText", "levels/Level1.json", R"("InitialCurrency": 40)", R"("InitialCurrency": "40")",
                "levels/Level1.json:/InitialCurrency: expected an integer, found a string"},
        Mistake{"SettingsPathMistyped", "levels/Level1.json", R"("settings/Level1Income.json")",
                R"("settings/Level1Incme.json")",
                "levels/Level1.json:/IncomeSettings: unresolved reference: no asset 'settings/Level1Incme.json' in the "
                "content"},
        Mistake{"CapacityNotPositive", "settings/Level1Chargers.json", "60,", "-5,",
                "settings/Level1Chargers.json:/ChargerCapacities/1: capacity must be positive"},
        Mistake{
            "CapacityMissing", "settings/Level1Chargers.json", "60,\n  140", "60",
            "levels/Level1.json:/ChargerSettings: holds 2 capacities for the 3 chargers of templates/LevelSmall.json"},
        Mistake{"MaxLevelBeyondTheLooks", "settings/Level1Windmill.json", R"("MaxLevel": 3)", R"("MaxLevel": 8)",
                "settings/Level1Windmill.json:/MaxLevel: 8 is beyond the 6 level looks (_windmillLevelObjects) of "
                "templates/Windmill.json"},
        Mistake{
            "RangeOfOneNumber", "settings/Level1Windmill.json", "[\n  1.13,\n  1.18\n ]", "[1.13]",
            "settings/Level1Windmill.json:/PurchaseCostMultiplier: expected a list of 2 numbers, found a list of 1"},
        Mistake{"FieldMisspelt", "settings/Level1Income.json", R"("IncomeMultiplier")", R"("IncomeMultiplyer")",
                "settings/Level1Income.json:/IncomeMultiplyer: unknown field 'IncomeMultiplyer' of IncomeSettings (did "
                "you mean "
                "'IncomeMultiplier'?)"},
        Mistake{"MoneyFormatWithoutTheIncome", "settings/Cars.json", R"("+{0}")", R"("+{1}")",
                "settings/Cars.json:/CarMoneyFormat: is not a valid format with the charge income as {0}: argument not "
                "found"},
        Mistake{"FogModeMisspelt", "settings/LightHaze.json", R"("Exponential")", R"("Exponentail")",
                "settings/LightHaze.json:/Mode: 'Exponentail' is not a member of FogMode (Linear, Exponential, "
                "ExponentialSquared)"},
        Mistake{
            "UnknownPrimitive", "meshes/Box.json", R"("primitive": "Box")", R"("primitive": "Cube")",
            "meshes/Box.json:/primitive: 'Cube' is not a member of PrimitiveType (Box, Cylinder, Cone, Sphere, Plane)"},
        Mistake{"TransitionToNoState", "animation/Windmill.json", R"("to": "Merge")", R"("to": "Merg")",
                "animation/Windmill.json: animator controller 'Windmill': transition from any state to 'Merg': no "
                "state 'Merg'"},
        Mistake{"ClipKeysOutOfOrder", "animation/clips/WindmillAdd.json", R"("time": 0.2)", R"("time": 0.5)",
                "animation/clips/WindmillAdd.json: animation clip 'WindmillAdd': curve 0 has keys out of time order"},
        Mistake{"LevelLookNotThere", "templates/Windmill.json", R"("Windmill/Visual/L6")", R"("Windmill/Visual/L7")",
                "templates/Windmill.json:/root/components/3/_windmillLevelObjects/5: unresolved reference "
                "'Windmill/Visual/L7': no object named 'L7' under 'Windmill/Visual'"},
        Mistake{"StationNumberedOutOfOrder", "templates/LevelSmall.json", R"("_id": 2)", R"("_id": 1)",
                "templates/LevelSmall.json:/root/components/0/Chargers/2: charger Id 1 must equal its index 2"},
        Mistake{"ButtonCallsNoMethod", "scenes/Game.json", R"("PurchaseWindmill")", R"("PurchaseWindmil")",
                "scenes/Game.json:/objects/9/children/0/children/0/children/1/components/2/onClick/0/method: IngameUI "
                "has no "
                "method 'PurchaseWindmil' for callbacks (TypeBuilder::Method)"},
        Mistake{"TwoScreensOfOneType", "scenes/Game.json", R"("Canvas/FailUI:FailUI")",
                R"("Canvas/SuccessUI:SuccessUI")",
                "scenes/Game.json:/objects/1/components/0/_uiPriorityList/2: a second screen of type SuccessUI (entry "
                "1 is one)"},
        Mistake{"SceneNotThere", "scenes.json", R"("scenes/Game.json")", R"("scenes/Gmae.json")",
                "scenes.json:/Scenes/1: unresolved reference: no asset 'scenes/Gmae.json' in the content"},
        Mistake{
            "SoundClipMistyped", "sounds/SoundBank.json", R"("sounds/Coin.ogg")", R"("sounds/Coins.ogg")",
            "sounds/SoundBank.json:/Moments/7/Clip: unresolved reference: no asset 'sounds/Coins.ogg' in the content"},
        Mistake{"PitchRangeBackwards", "sounds/SoundBank.json", "[\n    0.94,\n    1.06\n   ]", "[1.06, 0.94]",
                "sounds/SoundBank.json:/Moments/7/PitchRange: [1.06, 0.94] must rise from above 0 to at most 4"},
        Mistake{"SoundClipDoesNotDecode", "sounds/Coin.ogg", "OggS", "Junk",
                "sounds/Coin.ogg: does not decode as Ogg Vorbis"},
        Mistake{
            "EaseMisspelt", "tweens/Pulse.json", R"("InOutSine")", R"("InOutSin")",
            "tweens/Pulse.json:/Ease: 'InOutSin' is not a member of Ease (Unset, Linear, InSine, OutSine, InOutSine, "
            "InQuad, "
            "OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, "
            "InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, "
            "InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)"},
        // Values the engine refuses when the tween is made: validation refuses them first.
        Mistake{
            "EaseNumberNoEase", "tweens/Pulse.json", R"("InOutSine")", "99",
            "tweens/Pulse.json:/Ease: 99 is not a value of Ease "
            "(Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, "
            "InQuart, "
            "OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, "
            "InOutCirc, "
            "InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash, "
            "InFlash, OutFlash, InOutFlash)"},
        Mistake{"LoopTypeNumberNoLoopType", "tweens/Pulse.json", R"("Yoyo")", "5",
                "tweens/Pulse.json:/LoopType: 5 is not a value of LoopType (Restart, Yoyo, Incremental)"},
        Mistake{"NegativeDuration", "tweens/Pulse.json", R"("Duration": 0.5)", R"("Duration": -0.5)",
                "tweens/Pulse.json:/Duration: -0.5 is not a length of time (0 or more seconds)"},
        Mistake{"NegativeDelay", "tweens/Pulse.json", R"("Duration": 0.5)", R"("Duration": 0.5, "Delay": -1)",
                "tweens/Pulse.json:/Delay: -1 is not a length of time (0 or more seconds)"},
        Mistake{"FlagsBeyondTheirMembers", "tweens/Pulse.json", R"("ToType": [])", R"("ToType": 17)",
                "tweens/Pulse.json:/TargetScale/ToType: 17 is not a value of ToType (ToX, ToY, ToZ)"},
        Mistake{"ClipKeysNoAnimatableProperty", "animation/clips/CarDrive.json", R"("component": "Car")",
                R"("component": "Cart")",
                "animation/clips/CarDrive.json:/curves/0: Cart.CarSpeed is not a registered animatable property"},
        // The authored ranges of the lighting settings.
        Mistake{"LightingTooBright", "settings/LightHaze.json", R"("LightingSource": "Trilight")",
                R"("LightingSource": "Trilight", "LightingIntensityMultiplier": 9)",
                "settings/LightHaze.json:/LightingIntensityMultiplier: 9 is outside 0 to 8"},
        Mistake{"ReflectionTooStrong", "settings/LightHaze.json", R"("LightingSource": "Trilight")",
                R"("LightingSource": "Trilight", "ReflectionIntensityMultiplier": 1.5)",
                "settings/LightHaze.json:/ReflectionIntensityMultiplier: 1.5 is outside 0 to 1"},
        Mistake{"NoBounces", "settings/LightHaze.json", R"("LightingSource": "Trilight")",
                R"("LightingSource": "Trilight", "Bounces": 0)",
                "settings/LightHaze.json:/Bounces: 0 is outside 1 to 5"},
        Mistake{"CustomReflectionWithoutCubemap", "settings/LightHaze.json", R"("LightingSource": "Trilight")",
                R"("LightingSource": "Trilight", "ReflectionSource": "Custom")",
                "settings/LightHaze.json:/Cubemap: a custom reflection needs a Cubemap"},
        Mistake{"CubemapNotThere", "settings/LightHaze.json", R"("LightingSource": "Trilight")",
                R"("LightingSource": "Trilight", "ReflectionSource": "Custom", "Cubemap": "textures/Sky.json")",
                "settings/LightHaze.json:/Cubemap: unresolved reference: no asset 'textures/Sky.json' in the content"},
        // What the run time refuses when a clip starts, a screen lays out, or code drives an animator or a camera.
        Mistake{
            "ClipAnimatesNoObject", "animation/clips/WindmillMerge.json", R"("path": "MergeFx")",
            R"("path": "MergeFX")",
            "templates/Windmill.json:/root/components/2/controller: clip 'animation/clips/WindmillMerge.json' of state "
            "'Merge' animates 'MergeFX', which is not there below 'Windmill'"},
        Mistake{"UiOutsideTheCanvas", "scenes/Game.json", R"("name": "LevelParent")",
                R"("name": "LevelParent", "components": [{"$type": "RectTransform"}])",
                "scenes/Game.json:/objects/7/components/0: UI element 'LevelParent' is not under a Canvas: it would "
                "never be "
                "drawn or touched"},
        Mistake{"NoWindmillTemplate", "settings/Level1Windmill.json",
                "\"WindmillTemplate\": \"templates/Windmill.json\",\n", "",
                "settings/Level1Windmill.json:/WindmillTemplate: missing required field 'WindmillTemplate' of "
                "WindmillSettings"},
        Mistake{"ScreenWithoutItsPanel", "scenes/Game.json",
                "\"$type\": \"FailUI\",\n       \"_parentPanel\": \"Canvas/FailUI/Panel:RectTransform\"",
                "\"$type\": \"FailUI\"",
                "scenes/Game.json:/objects/9/children/2/components/1/_parentPanel: missing required field "
                "'_parentPanel' of "
                "FailUI"},
        Mistake{"WindmillTriggerAuthoredAsBool", "animation/Windmill.json",
                "\"name\": \"Merge\",\n   \"type\": \"Trigger\"", "\"name\": \"Merge\",\n   \"type\": \"Bool\"",
                "templates/Windmill.json:/root/components/3/_windmillAnimator: the animator's controller "
                "'animation/Windmill.json' has 'Merge' as a bool; the code sets it as a trigger"},
        Mistake{"CarBodiesUnderNoParent", "templates/LevelSmall.json",
                R"("_carVisualParent": "Level/Cars/Start0/Car/Bodies")",
                R"("_carVisualParent": "Level/Cars/Start0/Car/Bodies/Body0")",
                "templates/LevelSmall.json:/root/children/9/children/0/children/1/components/3/_carVisualParent: "
                "'Body0' has no "
                "car body below it to show"},
        Mistake{"StationBodyWithoutMaterial", "templates/LevelSmall.json", R"("materials/StationBody.json")", "",
                "templates/LevelSmall.json:/root/children/8/children/0/components/2/_meshRenderer: has no material "
                "slot for "
                "the station's fill"},
        Mistake{"ShakenCameraWithoutNoise", "scenes/Game.json", R"("_gameplayCam": "Cameras/Gameplay:VirtualCamera")",
                R"("_gameplayCam": "Cameras/Success:VirtualCamera")",
                "scenes/Game.json:/objects/0/components/4/_gameplayCam: 'Success' has no PerlinNoise, which a camera "
                "shake turns "
                "up"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
