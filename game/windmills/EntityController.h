// EntityController: owns the windmills of the level being played. The level controller
// calls Init at every preparation, Reset after a success and SaveData when the level's
// state is written.
// Depends on: ListeningBehaviour, DataManager (ProgressionSaveManager).
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/ListeningBehaviour.h"

class Windmill;

class EntityController : public ListeningBehaviour {
public:
    void Init();
    void Reset();
    void SaveData();

    static void Describe(engine::TypeBuilder<EntityController>& type);

private:
    std::vector<engine::Ref<Windmill>> _windmills;
};
