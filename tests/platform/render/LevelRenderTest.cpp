// The embedded level drawn as `run --headless --screenshot` draws it, played by the committed
// screenshot scripts (docs/screenshots/), and checked for what a player must see.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/DeveloperConsole.h"
#include "app/PlayWorld.h"
#include "app/scripting/Script.h"
#include "app/scripting/ScriptRunner.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/io/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/charging/Car.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SuccessUI.h"
#include "game/windmills/Windmill.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/WorldRenderer.h"
#include "support/HeadlessGl.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

constexpr glm::ivec2 Screen{1280, 720};

class LevelRenderTest : public testing_support::HeadlessGl33Test {
protected:
    void SetUp() override {
        HeadlessGl33Test::SetUp();
        if (IsSkipped()) return;
        content = app::LoadPlayContent(std::nullopt);
        world = app::MakePlayWorld(*content, {.seed = 1, .dataFolder = folder.Path(), .wallClock = &clock});
        gpu = std::make_unique<platform::Renderer>(platform::GraphicsApi::OpenGl33);
        renderer = std::make_unique<platform::WorldRenderer>(*gpu, fonts);
        app::ConnectFrontEnd(*world, *renderer);
        console.emplace(*world);  // the scripts pay through the console
    }
    void TearDown() override {
        console.reset();
        if (world) world->Quit();
        world.reset();
    }

    // The script's lines from the first that starts with `from` up to (not including) the
    // first that starts with `to` (empty: to the end).
    static std::string Lines(const std::string& text, const std::string& from, const std::string& to) {
        std::size_t begin = from.empty() ? 0 : text.find("\n" + from) + 1;
        std::size_t end = to.empty() ? std::string::npos : text.find("\n" + to, begin);
        return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
    }
    void Play(const std::string& script) {
        scripting::ScriptRunner::Options options;
        options.dt = 1.0 / 60;
        scripting::ScriptRunner runner(*world, clock, options);
        runner.afterFrame = [this] { engine::Screen::SetSize(*world, screen); };
        engine::Screen::SetSize(*world, screen);
        runner.Run(scripting::Script::Parse(script));
    }
    platform::Image Render() {
        platform::Framebuffer target(screen);
        target.Bind();
        renderer->Draw(*world, screen);
        return target.Read();
    }
    // The mean colour of a band of rows (0 the top, 1 the bottom) across the whole width.
    static glm::vec3 MeanColour(const platform::Image& image, float top, float bottom) {
        glm::dvec3 sum(0);
        int count = 0;
        for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
            for (int x = 0; x < image.width; x += 2) {
                const glm::u8vec4 p = image.At(x, y);
                sum += glm::dvec3(p.x, p.y, p.z);
                ++count;
            }
        return glm::vec3(sum / double(std::max(count, 1)));
    }
    // The screen point (image rows top down) of a windmill's base disc.
    glm::ivec2 BaseOnScreen(const std::string& windmill) const {
        const engine::GameObject* object = world->FindGameObject(windmill);
        if (!object) throw std::out_of_range("no " + windmill);
        const engine::Transform* base = object->GetTransform().Find("Base");
        if (!base) throw std::out_of_range(windmill + " has no Base");
        const glm::vec3 at = engine::Camera::Main(*world)->WorldToScreenPoint(base->Position());
        return {static_cast<int>(at.x), Screen.y - 1 - static_cast<int>(at.y)};
    }
    // Pixels of the merge feedback's amber within `reach` pixels of `centre` (the tutorial
    // arrow's and the station roofs' yellow are greener).
    static int MergeAmberAround(const platform::Image& image, glm::ivec2 centre, int reach) {
        int count = 0;
        for (int y = centre.y - reach; y <= centre.y + reach; ++y)
            for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const glm::u8vec4 p = image.At(x, y);
                count += p.x > 225 && p.y > 150 && p.y < 225 && p.z < 90 ? 1 : 0;
            }
        return count;
    }

    glm::ivec2 screen = Screen;
    engine::LogCapture quiet;
    testing_support::TempFolder folder;
    engine::ManualWallClock clock{engine::DateTime::FromCivil(2026, 1, 1)};
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<engine::World> world;
    platform::FontCache fonts;
    std::unique_ptr<platform::Renderer> gpu;
    std::unique_ptr<platform::WorldRenderer> renderer;
    std::optional<app::DeveloperConsole> console;
};

TEST_F(LevelRenderTest, LevelOneAtItsStartIsARealPictureWithTheHudsTextReadable) {
    Play(engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/level1-start.wcs"));
    const auto path = folder.Path() / "start.png";
    platform::WritePng(path, Render());
    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(glm::ivec2(w, h), Screen);
    platform::Image image(w, h);
    std::copy(png, png + image.rgba.size(), image.rgba.begin());
    stbi_image_free(png);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    EXPECT_GT(colours.size(), 300u) << "grass, board, road, stations, HUD: not one colour";

    // "LEVEL 1" on the top bar: white glyphs on the bar's dark colour.
    engine::Transform* label = world->FindObjectsOfType<IngameUI>().front()->GetTransform().Find("Panel/TopBar/Level");
    ASSERT_NE(label, nullptr);
    const engine::Rect rect =
        label->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect(glm::vec2(Screen));
    int light = 0, dark = 0;
    for (int y = static_cast<int>(rect.min.y) + 2; y < static_cast<int>(rect.max.y) - 2; ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.min.x) + 180; ++x) {
            const glm::u8vec4 p = image.At(x, Screen.y - 1 - y);
            light += p.x > 200 && p.y > 200 && p.z > 200 ? 1 : 0;
            // The bar lets a little of the sky behind it through.
            dark += p.x < 100 && p.y < 100 && p.z < 110 ? 1 : 0;
        }
    EXPECT_GT(light, 800) << "the label's glyphs";
    EXPECT_GT(dark, light) << "on the bar, which shows around them";
}

TEST_F(LevelRenderTest, TheDragShotShowsTheMergeColourOnBothWindmillsBases) {
    const std::string script = engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/merge-drag.wcs");
    Play(Lines(script, "", "down"));  // two windmills bought, nothing held yet
    const platform::Image idle = Render();
    const glm::ivec2 held = BaseOnScreen("Windmill_0"), target = BaseOnScreen("Windmill_1");
    const int reach = 45;
    EXPECT_LT(MergeAmberAround(idle, held, reach), 50) << "an idle base is not amber";
    EXPECT_LT(MergeAmberAround(idle, target, reach), 50);

    Play(Lines(script, "down", ""));  // picked up and held over its twin, the finger still down
    const platform::Image dragged = Render();
    const glm::ivec2 heldNow = BaseOnScreen("Windmill_0");
    EXPECT_NE(heldNow, held) << "the held windmill follows the finger";
    // The base is a ring round the tower's foot: a few hundred pixels at this size.
    EXPECT_GT(MergeAmberAround(dragged, heldNow, reach), 600) << "the held windmill's base shows the merge colour";
    EXPECT_GT(MergeAmberAround(dragged, target, reach), 600) << "and so does its twin's";
}

TEST_F(LevelRenderTest, TheChargingShotShowsTheChargeRingUnderAParkedCar) {
    Play(engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/car-charging.wcs"));
    // The nearest car charging: its ring has filled the most.
    engine::GameObject* ring = nullptr;
    for (Car* car : world->FindObjectsOfType<Car>()) {
        engine::Transform* view = car->GetTransform().Find("ChargeView");
        if (view && view->GetGameObject().ActiveInHierarchy() &&
            (!ring || view->Position().z < ring->GetTransform().Position().z))
            ring = &view->GetGameObject();
    }
    ASSERT_NE(ring, nullptr) << "no car is charging at the end of the script";
    const glm::vec3 at = engine::Camera::Main(*world)->WorldToScreenPoint(ring->GetTransform().Position());
    const glm::ivec2 centre{static_cast<int>(at.x), Screen.y - 1 - static_cast<int>(at.y)};
    // The ring's cyan, as the station glow's; the stations stand further off.
    auto cyan = [&](const platform::Image& image) {
        int count = 0;
        for (int y = centre.y - 70; y <= centre.y + 70; ++y)
            for (int x = centre.x - 70; x <= centre.x + 70; ++x) {
                const glm::u8vec4 p = image.At(std::clamp(x, 0, Screen.x - 1), std::clamp(y, 0, Screen.y - 1));
                count += p.x < 120 && p.y > 170 && p.z > 220 ? 1 : 0;
            }
        return count;
    };
    const int shown = cyan(Render());
    ring->SetActive(false);
    const int hidden = cyan(Render());
    EXPECT_GT(shown, hidden + 2000) << "the ring stands out around the car (" << hidden << " cyan pixels without it)";
}

// Mended: the script tapped the stage button on a schedule the balance had outgrown, so the
// shot showed the HUD. It now waits for the button, and the shot must show the title.
TEST_F(LevelRenderTest, TheSuccessShotShowsTheSuccessTitleOnScreen) {
    Play(engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/level-success.wcs"));
    SuccessUI* success = world->FindObjectsOfType<SuccessUI>().front();
    const engine::Transform* title = success->GetTransform().Find("Panel/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->GetGameObject().ActiveInHierarchy()) << "the success screen shows";
    const engine::Rect rect =
        title->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect(glm::vec2(Screen));
    ASSERT_GE(rect.min.x, 0);
    ASSERT_GE(rect.min.y, 0);
    ASSERT_LE(rect.max.x, Screen.x);
    ASSERT_LE(rect.max.y, Screen.y);
    // The title's yellow glyphs, drawn over the dimmed level.
    const platform::Image image = Render();
    int yellow = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            const glm::u8vec4 p = image.At(x, Screen.y - 1 - y);
            yellow += p.x > 220 && p.y > 190 && p.z < 120 ? 1 : 0;
        }
    EXPECT_GT(yellow, 3000) << "the title's glyphs are on the screen";

    // Under the tally, the postcard of level 2's coast: its sky's blues fill the top of it.
    const engine::Transform* preview = success->GetTransform().Find("Panel/Preview");
    ASSERT_NE(preview, nullptr);
    const engine::Rect card =
        preview->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect(glm::vec2(Screen));
    int sky = 0, samples = 0;
    for (int y = static_cast<int>(card.max.y) - 30; y > static_cast<int>(card.max.y) - 60; y -= 3)
        for (int x = static_cast<int>(card.min.x) + 20; x < static_cast<int>(card.max.x) - 20; x += 3) {
            const glm::u8vec4 p = image.At(x, Screen.y - 1 - y);
            ++samples;
            sky += p.z > 200 && p.x < 190 && p.z > p.x + 40 ? 1 : 0;
        }
    EXPECT_GT(sky, samples / 2) << "the coast's sky shows on the postcard";
}

// Held, a windmill rises off the board and a shadow lies on the pad under the finger. A
// bought windmill is measured on its pad, then held over a free pad in the board's middle.
TEST_F(LevelRenderTest, AHeldWindmillRisesOffTheBoardWithItsShadowOnThePadBelowIt) {
    Play("wait 0.5\ntap Windmill\nwait 1\n");
    engine::GameObject* windmill = world->FindGameObject("Windmill_0");
    ASSERT_NE(windmill, nullptr);
    engine::GameObject& visual = windmill->GetTransform().Find("Visual")->GetGameObject();
    engine::GameObject& shadow = windmill->GetTransform().Find("HeldShadow")->GetGameObject();
    // Its "Lv1" lies over the base; measured without it.
    windmill->GetTransform().Find("Label")->GetGameObject().SetActive(false);
    // A pixel that `with` shows in shadow where `without` shows it lit: darker, in its colour.
    auto shaded = [](glm::u8vec4 with, glm::u8vec4 without) {
        const glm::vec3 a(with.x, with.y, with.z), b(without.x, without.y, without.z);
        const glm::vec3 ratio = (a + 1.0f) / (b + 1.0f);
        const bool sameHue = std::max({ratio.x, ratio.y, ratio.z}) - std::min({ratio.x, ratio.y, ratio.z}) < 0.2f;
        return sameHue && a.x + a.y + a.z < 0.85f * (b.x + b.y + b.z);
    };
    // How far the model's lowest drawn row lies above its base point: in a column over the
    // base, the first pixel from below that hiding the model changes, and not into a shadow.
    auto gapOverBase = [&] {
        const platform::Image shown = Render();
        visual.SetActive(false);
        const platform::Image hidden = Render();
        visual.SetActive(true);
        const glm::ivec2 base = BaseOnScreen("Windmill_0");
        for (int y = base.y + 40; y > base.y - 300; --y)
            for (int x = base.x - 4; x <= base.x + 4; ++x) {
                const glm::u8vec4 a = shown.At(x, y), b = hidden.At(x, y);
                const bool changed = std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 60;
                if (changed && !shaded(a, b) && !shaded(b, a)) return base.y - y;
            }
        return 1000;
    };
    EXPECT_LT(gapOverBase(), 20) << "a windmill on its pad stands on its base";

    Play("down @Windmill_0\nhold 0.6\nmove @Point4\nhold 0.5\n");
    ASSERT_TRUE(windmill->GetComponent<Windmill>()->IsHolding());
    const int held = gapOverBase();
    // The same windmill set down where it is held, so that only the lift differs.
    const glm::vec3 lifted = visual.GetTransform().LocalPosition();
    ASSERT_GT(lifted.y, 0.5f);
    visual.GetTransform().SetLocalPosition({0, 0, 0});
    const int down = gapOverBase();
    visual.GetTransform().SetLocalPosition(lifted);
    EXPECT_LT(down, 20);
    EXPECT_GT(held, down + 15) << "the held windmill is drawn higher over its base than a standing one";

    // The pad under the finger, round the base point, is darker with the shadow than
    // without, in the same colour.
    const platform::Image with = Render();
    shadow.SetActive(false);
    const platform::Image without = Render();
    shadow.SetActive(true);
    const glm::ivec2 base = BaseOnScreen("Windmill_0");
    int darker = 0, samples = 0;
    for (int y = base.y - 4; y <= base.y + 6; y += 2)
        for (int x = base.x - 12; x <= base.x + 12; x += 2) {
            ++samples;
            darker += shaded(with.At(x, y), without.At(x, y)) ? 1 : 0;
        }
    EXPECT_GT(darker, samples * 3 / 4) << "the pad under the held windmill is in its shadow";
}

// The effects the content authors play where the game shows them, and are drawn: each
// one's particles change the picture, and switching its object off takes them away.
class LevelEffectsTest : public LevelRenderTest {
protected:
    int Changed(engine::GameObject& effect) {
        const platform::Image with = Render();
        effect.SetActive(false);
        const platform::Image without = Render();
        effect.SetActive(true);
        int count = 0;
        for (std::size_t i = 0; i < with.rgba.size(); i += 4)
            count += std::abs(int(with.rgba[i]) - int(without.rgba[i])) +
                         std::abs(int(with.rgba[i + 1]) - int(without.rgba[i + 1])) >
                     40;
        return count;
    }
    engine::GameObject& Playing(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (engine::ParticleSystem* system : world->FindObjectsOfType<engine::ParticleSystem>())
            if (system->GetGameObject().ActiveInHierarchy() && !system->Particles().empty() &&
                system->GetGameObject().Name() == name)
                found = &system->GetGameObject();
        if (!found) throw std::out_of_range("no " + name + " playing");
        return *found;
    }
};

TEST_F(LevelEffectsTest, ABoughtWindmillPuffsAndAMergeBurstsWithARing) {
    const std::string drag = engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/merge-drag.wcs");
    Play(Lines(drag, "", "tap Windmill\ntap") + "tap Windmill\nwait 0.1\n");
    EXPECT_GT(Changed(Playing("Puff")), 200) << "a bought windmill appears in a puff";

    Play("wait 0.5\n" + Lines(drag, "tap Windmill", "") + "up\nwait 0.25\n");
    EXPECT_GT(Changed(Playing("Burst")), 150) << "a merge bursts";
    EXPECT_GT(Changed(Playing("Ring")), 150) << "and flashes a ring";
}

TEST_F(LevelEffectsTest, ACarChargesWithSparksPaysInCoinsAndAWonLevelRainsConfetti) {
    Play(engine::FileIO::ReadText(WC_SOURCE_DIR "/docs/screenshots/car-charging.wcs"));
    EXPECT_GT(Changed(Playing("Sparks")), 20) << "sparks run along the cable of a charging car";
    EXPECT_GT(Changed(Playing("Coins")), 100) << "coins rise from the car that pays";

    engine::Transform* success = world->FindObjectsOfType<SuccessUI>().front()->GetTransform().Find("Panel");
    ASSERT_NE(success, nullptr);
    success->GetGameObject().SetActive(true);
    Play("wait 0.8\n");
    EXPECT_GT(Changed(Playing("Confetti")), 1000) << "confetti over the won level";
}

// Each level's world is its own place: the first five levels show five worlds whose
// ground (the lower half) and sky and horizon (the band under the top bar) differ.
TEST_F(LevelRenderTest, EveryWorldLooksApartFromTheOthers) {
    struct Look {
        glm::vec3 ground, horizon;
    };
    std::vector<Look> looks;
    Play("wait 0.5\n");
    for (int level = 0; level < 5; ++level) {
        if (level > 0) Play("console skip\nwait 0.5\n");
        const platform::Image image = Render();
        looks.push_back({MeanColour(image, 0.6f, 1.0f), MeanColour(image, 0.12f, 0.2f)});
    }
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE(fmt::format("levels {} and {}", a + 1, b + 1));
            const float apart =
                glm::length(looks[a].ground - looks[b].ground) + glm::length(looks[a].horizon - looks[b].horizon);
            EXPECT_GT(apart, 40) << "the two worlds look alike";
        }
}

// A full board's labels on every window shape: inside the screen, none on another, and
// each drawn where it was placed (its box holds the label's white glyphs).
TEST_F(LevelRenderTest, OnEveryScreenShapeTheWorldLabelsAreInsideTheScreenAndApart) {
    Play("wait 0.5\nconsole currency 100000\n");
    std::string buy;
    for (int i = 0; i < 9; ++i) buy += "tap Windmill\n";
    Play(buy + "wait 1\n");
    for (glm::ivec2 shape : {glm::ivec2(720, 1280), glm::ivec2(1080, 2400), glm::ivec2(800, 900), glm::ivec2(1280, 720),
                             glm::ivec2(1920, 1080), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(fmt::format("{}x{}", shape.x, shape.y));
        screen = shape;
        Play("wait 0.2\n");
        const platform::Image image = Render();
        const auto& labels = renderer->DrawnLabels();
        EXPECT_GE(labels.size(), 6u) << "most of the board's levels show";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& l = labels[i];
            SCOPED_TRACE(l.text);
            EXPECT_GE(l.min.x, 0);
            EXPECT_GE(l.min.y, 0);
            EXPECT_LE(l.max.x, shape.x);
            EXPECT_LE(l.max.y, shape.y);
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const auto& o = labels[j];
                EXPECT_FALSE(l.min.x < o.max.x && o.min.x < l.max.x && l.min.y < o.max.y && o.min.y < l.max.y)
                    << "'" << l.text << "' lies on '" << o.text << "'";
            }
            // The labels' white, or the yellow of a car's pay.
            int glyphs = 0;
            for (int y = static_cast<int>(l.min.y); y < static_cast<int>(l.max.y); ++y)
                for (int x = static_cast<int>(l.min.x); x < static_cast<int>(l.max.x); ++x) {
                    const glm::u8vec4 p =
                        image.At(std::clamp(x, 0, shape.x - 1), std::clamp(shape.y - 1 - y, 0, shape.y - 1));
                    glyphs += p.x > 235 && p.y > 200 && (p.z > 235 || p.z < 100) ? 1 : 0;
                }
            EXPECT_GT(glyphs, 10) << "no glyphs where the label was placed";
        }
    }
}

// Level 1's merge hint is wider than a phone's screen on one line: on every window shape it
// keeps a margin from the sides (it ran across a portrait phone and was cut at its left edge).
TEST_F(LevelRenderTest, OnEveryScreenShapeTheMergeHintFitsBetweenTheSides) {
    Play("wait 0.5\nconsole currency 300\ntap Windmill\ntap Windmill\nwait 0.3\n");
    for (glm::ivec2 shape : {glm::ivec2(720, 1280), glm::ivec2(1080, 2400), glm::ivec2(800, 900), glm::ivec2(1280, 720),
                             glm::ivec2(1920, 1080), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(fmt::format("{}x{}", shape.x, shape.y));
        screen = shape;
        Play("wait 0.1\n");
        Render();
        const auto& labels = renderer->DrawnLabels();
        const auto hint = std::find_if(labels.begin(), labels.end(),
                                       [](const auto& l) { return l.text == "DRAG ONTO A TWIN TO MERGE"; });
        ASSERT_NE(hint, labels.end()) << "the merge hint shows";
        const float margin = 0.04f * static_cast<float>(shape.x) - 0.5f;
        EXPECT_GE(hint->min.x, margin);
        EXPECT_LE(hint->max.x, static_cast<float>(shape.x) - margin);
        EXPECT_GE(hint->min.y, 0);
        EXPECT_LE(hint->max.y, static_cast<float>(shape.y));
    }
}

}  // namespace
