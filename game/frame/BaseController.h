// BaseController: a long-lived component that owns one service of the game. The
// controller hub registers it under its concrete type and calls Init once at start-up.
// Controllers listen to channels through ListeningBehaviour.
#pragma once
#include "game/frame/ListeningBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BaseController : public ListeningBehaviour {
public:
    static void Describe(engine::TypeBuilder<BaseController>& type);

    virtual void Init() {}
};

}  // namespace game
