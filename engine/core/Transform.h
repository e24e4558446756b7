// Transform: position, rotation and scale of a scene object, relative to its parent.
// Conventions: +Y up, +Z forward, +X right; Euler angles in degrees, applied
// Z first, then X, then Y, and read back each in [0, 360).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

// A transform's children, from the object pools.
using TransformList = std::vector<Transform*, PoolAllocator<Transform*>>;

class Transform final : public Component {
public:
    // Local placement.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::mat4& LocalToWorld() const;
    // Kept until the transform or an ancestor moves: children placed in world space every
    // frame (cameras, cars) would otherwise invert their parent's matrix each time.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::quat& rotation, Space space = Space::Self);
    void RotateAround(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Keeps the world placement when worldPositionStays is true, the local one otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Transform& Child(std::size_t index) const { return *_children.at(index); }
    const TransformList& Children() const { return _children; }
    // Room for `count` children at once (a template copy knows how many it makes).
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    bool IsChildOf(const Transform& ancestor) const;
    // Path of names below this transform, e.g. "Body/Wheel"; null when absent.
    Transform* Find(std::string_view path) const;
    Transform& Root();

    // Bumps on every change of this transform or an ancestor; lets caches stay cheap.
    std::uint64_t Version() const { return _version; }
    // Bump on any change of any transform on this thread (placement, or parent only),
    // so a cache over many transforms (physics) can tell in one compare that none moved.
    static std::uint64_t PlacementStamp();
    static std::uint64_t HierarchyStamp();

    // For a service that keeps copies of world placements (physics, its colliders' shapes):
    // while a transform is watched, every change of its placement, its own or an
    // ancestor's, queues it once with its world (World::TakeMovedWatched), so the service
    // looks only at what moved. Counted: each watcher adds and removes once.
    void AddPlacementWatch() { ++_placementWatchers; }
    void RemovePlacementWatch();

private:
    friend class World;
    // `turned`: the world rotation changed too (a local rotation or a parent did), not only
    // the position or scale.
    void MarkDirty(bool turned);
    void MarkTurned();
    void QueueMovedWatched();
    // A new transform made under `parent`, as SetParent(parent, false) leaves it.
    void PlaceUnder(Transform& parent);

    // What marking a hierarchy dirty touches comes first, together.
    Transform* _parent = nullptr;
    TransformList _children;
    std::uint64_t _version = 1;
    mutable bool _dirty = true;
    mutable bool _inverseDirty = true;
    mutable bool _rotationDirty = true;
    bool _movedQueued = false;  // in its world's list of watched transforms that moved
    std::uint16_t _placementWatchers = 0;
    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    mutable glm::mat4 _localToWorld{1};
    mutable glm::mat4 _worldToLocal{1};
    // Kept until this or an ancestor turns: what moves without turning (a car on its lap)
    // asks for its rotation every frame, and the walk up its parents is long.
    mutable glm::quat _rotation{1, 0, 0, 0};
};

// Helpers for Euler angles in the engine's convention.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);
// Brings an angle into [0, 360).
float WrapDegrees(float degrees);
// The rotation whose forward (+Z) points along `forward`, turned about it so that `up`
// stays up; no rotation for a zero direction, a stable turn when `up` is parallel to it.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace engine
