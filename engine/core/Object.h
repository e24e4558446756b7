// Object: the base of everything the world owns (scene objects and components).
// The world hands out ids; a Ref<T> resolves an id to the object or to none.
#pragma once
#include "engine/core/ObjectId.h"

namespace engine {

class World;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return _id; }
    World& GetWorld() const { return *_world; }
    // True between the Destroy request and the end of the frame.
    bool IsBeingDestroyed() const { return _destroyRequested; }

private:
    friend class World;
    friend class ObjectTable;
    ObjectId _id{};
    World* _world = nullptr;
    bool _destroyRequested = false;
};

}  // namespace engine
