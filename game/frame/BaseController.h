// BaseController: a long-lived component that owns one service of the game. The
// controller hub registers it under its concrete type and calls Init once at start-up.
#pragma once
#include "engine/core/Behaviour.h"

class BaseController : public engine::Behaviour {
public:
    virtual void Init() {}
};
