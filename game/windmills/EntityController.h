// EntityController: owns the windmills of the level being played. The level controller
// calls Init at every preparation, Reset after a success and SaveData when the level's
// state is written.
// Depends on: ListeningBehaviour, DataManager (ProgressionSaveManager).
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/ListeningBehaviour.h"

class DataManager;
class Windmill;

class EntityController : public ListeningBehaviour {
public:
    void Init();
    void Reset();
    // Stores the windmill list and writes progression.dat.
    void SaveData();

    static void Describe(engine::TypeBuilder<EntityController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();

    engine::Ref<DataManager> _dataManager;
    std::vector<engine::Ref<Windmill>> _windmills;
};
