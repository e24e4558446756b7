#include "game/windmills/EntityController.h"

#include <stdexcept>

#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/persistence/DataManager.h"

namespace {

// The saved shape of a windmill, for the list that is empty until windmills exist.
struct NoWindmill {
    std::int32_t Id() const { return 0; }
    std::int32_t Level() const { return 0; }
    double LastGenerationTime() const { return 0; }
};

}  // namespace

void EntityController::Describe(engine::TypeBuilder<EntityController>& type) {
    type.Base<ListeningBehaviour>().Component();
}

void EntityController::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &EntityController::OnControllersPopulated);
}

void EntityController::OnControllersPopulated() { _dataManager = &ControllerHub::Get<DataManager>(); }

void EntityController::Init() {}

void EntityController::Reset() { _windmills.clear(); }

void EntityController::SaveData() {
    // No windmills exist yet: the stored list becomes empty and the file is written.
    DataManager* data = _dataManager.Get();
    if (!data) throw std::logic_error("EntityController: no DataManager (ControllersPopulatedEvent not heard yet)");
    data->ProgressionSaveManager().SaveWindmills(std::vector<const NoWindmill*>{});
}
