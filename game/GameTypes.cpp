/*
 * Fills the engine's type registry with the game's components, settings and one enum, each under a
 * text name that content can use. RegisterGameTypes is the way in: it has the engine's types
 * described, then runs DescribeGameTypes under a once flag. That function goes through the game
 * folder by folder and closes with RequireBases over the whole set. The registry is global, so the
 * call has to be finished before content is loaded or worlds run in parallel.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/charging/Car.h"
#include "game/charging/CarStartPoint.h"
#include "game/charging/Charger.h"
#include "game/feedback/AnalyticsController.h"
#include "game/feedback/CameraManager.h"
#include "game/feedback/DebugController.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/SoundBank.h"
#include "game/feedback/SoundManager.h"
#include "game/frame/BaseController.h"
#include "game/frame/BaseUI.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/GameSceneLoader.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/frame/UIManager.h"
#include "game/input/InputManager.h"
#include "game/levels/BaseLevelController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/LevelSettings.h"
#include "game/persistence/DataManager.h"
#include "game/screens/AtmosphereController.h"
#include "game/screens/BillboardFacingY.h"
#include "game/screens/BuyButton.h"
#include "game/screens/FailUI.h"
#include "game/screens/GoalStripUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/NewWindmillBanner.h"
#include "game/screens/ScreenFader.h"
#include "game/screens/SettingsUI.h"
#include "game/screens/SuccessUI.h"
#include "game/screens/TutorailUI.h"
#include "game/screens/WelcomeBackUI.h"
#include "game/tweens/tween/TweenPlayerTypes.h"
#include "game/windmills/Entity.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"

#include <mutex>

namespace game {

namespace {

// Bases stand before the types that name them: BaseController comes before AnalyticsController and
// CameraManager, whose Describe functions call Base<BaseController>(). Put a new type below its
// base and above the RequireBases call. The text is what content refers to and is independent of
// the C++ name (Entity::MaterialData goes in as plain "MaterialData"), so changing a string breaks
// files that use it.
void DescribeGameTypes() {
    // frame/
    engine::TypeBuilder<ListeningBehaviour>("ListeningBehaviour");
    engine::TypeBuilder<BaseController>("BaseController");
    engine::TypeBuilder<BaseUI>("BaseUI");
    engine::TypeBuilder<ControllerHub>("ControllerHub");
    engine::TypeBuilder<UIManager>("UIManager");
    engine::TypeBuilder<GameSceneLoader>("GameSceneLoader");

    // persistence/
    engine::TypeBuilder<DataManager>("DataManager");

    // tweens/
    DescribeTweenPlayerTypes();

    // levels/
    engine::TypeBuilder<WindmillSettings>("WindmillSettings");
    engine::TypeBuilder<ChargerSettings>("ChargerSettings");
    engine::TypeBuilder<IncomeSettings>("IncomeSettings");
    engine::TypeBuilder<CarSettings>("CarSettings");
    engine::TypeBuilder<LightingSettings>("LightingSettings");
    engine::TypeBuilder<OfflineSettings>("OfflineSettings");
    engine::TypeBuilder<LevelSettings>("LevelSettings");
    engine::TypeBuilder<LevelFacade>("LevelFacade");
    engine::TypeBuilder<BaseLevelController>("BaseLevelController");
    engine::TypeBuilder<LevelController>("LevelController");

    // input/
    engine::TypeBuilder<InputManager>("InputManager");

    // windmills/
    engine::TypeBuilder<Entity::MaterialData>("MaterialData");
    engine::TypeBuilder<Entity>("Entity");
    engine::TypeBuilder<Windmill>("Windmill");
    engine::TypeBuilder<WindmillPoint>("WindmillPoint");
    engine::TypeBuilder<EntityController>("EntityController");

    // charging/
    engine::TypeBuilder<Charger>("Charger");
    engine::TypeBuilder<Car>("Car");
    engine::TypeBuilder<CarStartPoint>("CarStartPoint");

    // feedback/
    engine::TypeBuilder<HapticManager>("HapticManager");
    engine::TypeBuilder<CameraManager>("CameraManager");
    engine::TypeBuilder<AnalyticsController>("AnalyticsController");
    engine::TypeBuilder<DebugController>("DebugController");
    // Names and values are paired one by one, as the language offers no list of an enum's members.
    // A new SoundMoment has no name in this description until it gets a Member line.
    engine::EnumBuilder<SoundMoment>("SoundMoment")
        .Member("ButtonPress", SoundMoment::ButtonPress)
        .Member("Purchase", SoundMoment::Purchase)
        .Member("PurchaseRefused", SoundMoment::PurchaseRefused)
        .Member("PickUp", SoundMoment::PickUp)
        .Member("Drop", SoundMoment::Drop)
        .Member("Swap", SoundMoment::Swap)
        .Member("Merge", SoundMoment::Merge)
        .Member("CarPaid", SoundMoment::CarPaid)
        .Member("StationFull", SoundMoment::StationFull)
        .Member("StageButton", SoundMoment::StageButton)
        .Member("LevelSuccess", SoundMoment::LevelSuccess)
        .Member("LevelFail", SoundMoment::LevelFail);
    engine::TypeBuilder<SoundMomentSettings>("SoundMomentSettings");
    engine::TypeBuilder<SoundBank>("SoundBank");
    engine::TypeBuilder<SoundManager>("SoundManager");

    // screens/
    engine::TypeBuilder<BuyButton>("BuyButton");
    engine::TypeBuilder<IngameUI>("IngameUI");
    engine::TypeBuilder<SuccessUI>("SuccessUI");
    engine::TypeBuilder<FailUI>("FailUI");
    engine::TypeBuilder<TutorailUI>("TutorailUI");
    engine::TypeBuilder<WelcomeBackUI>("WelcomeBackUI");
    engine::TypeBuilder<ScreenFader>("ScreenFader");
    engine::TypeBuilder<GoalStripUI>("GoalStripUI");
    engine::TypeBuilder<SettingsUI>("SettingsUI");
    engine::TypeBuilder<NewWindmillBanner>("NewWindmillBanner");
    engine::TypeBuilder<AtmosphereController>("AtmosphereController");
    engine::TypeBuilder<BillboardFacingY>("BillboardFacingY");

    // Comes last because it concerns the types registered so far: called earlier, it would run
    // before the ones described below it.
    engine::TypeRegistry::Global().RequireBases();
}

}  // namespace

void RegisterGameTypes() {
    // Engine types go first because game types build on them: Car, for one, names
    // engine::Behaviour as its base.
    engine::DescribeEngineTypes();
    // Once: describing a type again rewrites its entries, which worlds on other threads
    // may be reading (parallel simulations).
    static std::once_flag once;
    // Threads that arrive together wait here until the first has finished, so none returns with
    // half of the game's types in place. If DescribeGameTypes throws, the flag stays unset and the
    // next call runs it again from the top.
    std::call_once(once, DescribeGameTypes);
}

}  // namespace game
