// Object: the base of everything the world owns (scene objects and components).
// The world hands out ids; a Ref<T> resolves an id to the object or to none.
#pragma once
#include <cstddef>
#include <new>

#include "engine/core/ObjectId.h"
#include "engine/core/ObjectPool.h"

namespace engine {

class World;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Scene objects and components come from pools by size (engine/core/ObjectPool.h).
    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::Free(block, size); }
    // Types aligned past what the pools give use the heap.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // The unsized form: clang declares sized global deallocation only with -fsized-deallocation.
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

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
