/*
 * Reads a snapshot of the running level out of the live scene objects and turns it into JSON.
 * Capture finds the controllers afresh on each call and passes the level's facade to small helpers
 * that each build one array; Text turns the result into a string. Only the level controller is
 * required: other missing parts give null or an empty array.
 */
#include "app/scripting/StateDump.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/charging/Charger.h"
#include "game/frame/BaseUI.h"
#include "game/frame/UIManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"

using namespace game;

namespace scripting {
namespace {

const char* StationState(const Charger& charger) {
    // The lock is tested first, so a locked station reads "Locked" whatever charge it holds.
    if (!charger.IsUnlocked()) return "Locked";
    return charger.IsReachedCapacity() ? "Full" : "Next";
}

nlohmann::json Stations(const LevelFacade* facade) {
    nlohmann::json stations = nlohmann::json::array();
    if (!facade) return stations;
    for (const auto& ref : facade->Chargers) {
        const Charger* charger = ref.Get();
        // Empty references are skipped, so a station is identified by its id and not by its place
        // in the array.
        if (!charger) continue;
        // Each inner pair starts with a string, which is how nlohmann-json knows to build an
        // object and not nested arrays.
        stations.push_back({{"id", charger->Id()},
                            {"amount", charger->ChargedAmount()},
                            {"capacity", charger->ChargeCapacity()},
                            {"state", StationState(*charger)}});
    }
    return stations;
}

// The id of the point the windmill stands on; null while it stands on none.
nlohmann::json PointOf(const LevelFacade* facade, const Windmill& windmill) {
    // Compares addresses, so this finds the very same windmill and not one with equal values.
    if (facade)
        for (const auto& point : facade->WindmillPoints)
            if (point.Get() && point->Windmill.Get() == &windmill) return point->Id;
    return nullptr;
}

nlohmann::json Windmills(const EntityController& entities, const LevelFacade* facade) {
    nlohmann::json windmills = nlohmann::json::array();
    for (const auto& ref : entities.Windmills()) {
        const Windmill* windmill = ref.Get();
        if (!windmill) continue;
        windmills.push_back({{"point", PointOf(facade, *windmill)},
                             {"level", windmill->Level()},
                             {"productionSpeed", windmill->ProductionSpeed()}});
    }
    return windmills;
}

// The screens whose panel is showing, in the UI manager's order.
nlohmann::json Screens(engine::World& world) {
    nlohmann::json screens = nlohmann::json::array();
    const auto* ui = world.FindObjectOfType<UIManager>();
    if (!ui) return screens;
    for (const auto& ref : ui->UIPriorityList()) {
        const BaseUI* screen = ref.Get();
        if (!screen || !screen->ParentPanel()) continue;
        // Looks at the panel's own active flag, so a panel under an inactive parent is still
        // listed.
        if (screen->ParentPanel()->GetGameObject().ActiveSelf()) screens.push_back(screen->GetGameObject().Name());
    }
    return screens;
}

}  // namespace

nlohmann::json StateDump::Capture(engine::World& world) {
    const auto* levels = world.FindObjectOfType<LevelController>();
    if (!levels) throw std::runtime_error("dump: the world plays no level (no LevelController in the scene)");
    const auto* entities = world.FindObjectOfType<EntityController>();
    const LevelFacade* facade = levels->LevelFacade();
    // A null windmillPrice means there is no entity controller, which a price of 0 could not
    // express. nlohmann::json sorts object keys, so the text lists them alphabetically and not in
    // this order.
    return {{"frame", world.GetTime().FrameCount()},
            {"level", levels->CurrentLevelNo()},
            {"currency", levels->Currency()},
            {"incomeLevel", levels->IncomeLevel()},
            {"incomePrice", levels->IncomeCost()},
            {"windmillPrice", entities ? nlohmann::json(entities->WindmillCost()) : nlohmann::json(nullptr)},
            {"stations", Stations(facade)},
            {"windmills", entities ? Windmills(*entities, facade) : nlohmann::json::array()},
            {"screens", Screens(world)}};
}

std::string StateDump::Text(engine::World& world) { return Capture(world).dump(2) + "\n"; }

}  // namespace scripting
