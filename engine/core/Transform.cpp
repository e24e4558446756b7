/*
 * Keeps a tree of placements relative to their parents and works out world placement only when
 * asked. Setters change a local value and call MarkDirty, which walks the descendants raising
 * versions and flags; LocalToWorld, WorldToLocal and Rotation rebuild their caches on the next
 * read. World-space setters convert through the parent and end in the local setters. Two
 * per-thread stamps let outside caches notice changes, and watched transforms queue themselves
 * with their world when they move.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Per thread, like the current world: one world's transforms are only touched on its thread.
thread_local std::uint64_t tPlacementStamp = 1;
thread_local std::uint64_t tHierarchyStamp = 1;
}  // namespace

std::uint64_t Transform::PlacementStamp() { return tPlacementStamp; }
std::uint64_t Transform::HierarchyStamp() { return tHierarchyStamp; }

float WrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270. A tiny negative
    // such as -1e-6 rounds to exactly 360 when 360 is added, which the next test turns into 0.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Snap what float noise leaves a hair under a whole turn back to 0.
    if (360.0f - r < 1e-4f) r = 0;
    return r;
}

namespace {
// glm::angleAxis, bit for bit; a zero angle (most turns are about one axis) skips the sine
// and cosine, whose results it knows exactly.
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    if (half == 0) return {1, axis * half};
    return {std::cos(half), axis * std::sin(half)};
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = AxisTurn(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = AxisTurn(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = AxisTurn(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // R = Ry * Rx * Rz; glm is column-major: m[col][row].
    float r12 = m[2][1];
    float x, y, z;
    // r12 is -sin(x). Near plus or minus 1, cos(x) nears zero, and it scales both arguments of the
    // two atan2 calls below, so yaw and roll can no longer be told apart.
    if (r12 < 0.99999f && r12 > -0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = r12 <= -0.99999f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll taken as zero, these two entries hold the sine and cosine of the remaining
        // yaw: angles (90, 30, 10) read back as about (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    glm::vec3 right = glm::cross(u, f);
    if (glm::dot(right, right) < 1e-12f) {
        // Up is parallel to the view direction: any perpendicular up gives a stable turn.
        u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        right = glm::cross(u, f);
    }
    right = glm::normalize(right);
    u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

void Transform::MarkDirty(bool turned) {
    ++_version;
    // Goes up once per transform visited, so moving a parent with three childless children adds 4;
    // only a difference between two readings has meaning.
    ++tPlacementStamp;
    if (_placementWatchers != 0 && !_movedQueued) QueueMovedWatched();
    if (turned) _rotationDirty = true;
    if (_dirty) {
        // Already dirty: descendants were marked then, but their versions must still move.
        for (Transform* c : _children) c->MarkDirty(turned);
        // _inverseDirty needs no setting here: only WorldToLocal clears it, after LocalToWorld has
        // cleared _dirty, so a dirty matrix implies a dirty inverse.
        return;
    }
    _dirty = true;
    _inverseDirty = true;
    for (Transform* c : _children) c->MarkDirty(turned);
}

void Transform::QueueMovedWatched() {
    _movedQueued = true;
    GetWorld().NoteMovedWatched(*this);
}

void Transform::RemovePlacementWatch() {
    if (_placementWatchers == 0) return;
    // The last watcher to leave takes the transform out of the world's list; clearing the flag
    // lets a later watch queue it again.
    if (--_placementWatchers == 0 && _movedQueued) {
        GetWorld().ForgetMovedWatched(this);
        _movedQueued = false;
    }
}

// Drops cached rotations down the whole subtree without touching versions, stamps or matrices. It
// can't stop at a node already marked: Rotation clears only the flag of the transform asked, so a
// marked parent may have a child with a cached value.
void Transform::MarkTurned() {
    _rotationDirty = true;
    for (Transform* c : _children) c->MarkTurned();
}

// Setting what is already there changes nothing: the transform and its descendants stay
// clean (things that face the camera every frame set the same rotation again and again).
// Compared bit for bit, so even a zero's sign, which atan2 can tell apart, is kept.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(p, _localPosition)) return;
    _localPosition = p;
    MarkDirty(false);
}
void Transform::SetLocalRotation(const glm::quat& q) {
    const glm::quat normalized = glm::normalize(q);
    if (SameBits(normalized, _localRotation)) return;
    _localRotation = normalized;
    MarkDirty(true);
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, _localScale)) return;
    _localScale = s;
    MarkDirty(false);
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        // Translate * rotate * scale, written out: the rotation's columns scaled, then the offset.
        glm::mat3 rotation = glm::mat3_cast(_localRotation);
        glm::mat4 local(glm::vec4(rotation[0] * _localScale.x, 0), glm::vec4(rotation[1] * _localScale.y, 0),
                        glm::vec4(rotation[2] * _localScale.z, 0), glm::vec4(_localPosition, 1));
        // The recursion refreshes stale ancestors first. The inverse stays flagged, so its cost is
        // paid only when WorldToLocal is called.
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

const glm::mat4& Transform::WorldToLocal() const {
    if (_dirty || _inverseDirty) {
        _worldToLocal = glm::inverse(LocalToWorld());
        _inverseDirty = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
    if (_rotationDirty) {
        glm::quat q = _localRotation;
        // Each parent goes on the left, since it acts after its children. Multiplying quaternions
        // instead of reading the matrix keeps scale out of the result.
        for (Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
        _rotation = q;
        _rotationDirty = false;
    }
    return _rotation;
}

// Multiplies axis by axis and ignores rotations: scales 2 and 3 on x give 6, but a turned child
// under an unevenly scaled parent gets only an approximation.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned but not scaled: after a 90 degree turn about Y, (0, 0, 1) moves the
    // transform one unit along world +X.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) { Rotate(QuatFromEuler(eulerDegrees), space); }

void Transform::Rotate(const glm::quat& q, Space space) {
    // On the right, q acts in the transform's own axes; on the left of the world rotation, as
    // below, it acts in world axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

// Turns the transform in place; its position stays. The axis is normalized because angleAxis needs
// a unit vector.
void Transform::RotateAround(const glm::vec3& axis, float degrees, Space space) {
    Rotate(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)), space);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 forward = worldPoint - Position();
    // LookRotation would answer with no rotation for a point this close; returning here keeps the
    // current one.
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(LookRotation(forward, worldUp));
}

void Transform::PlaceUnder(Transform& parent) {
    // No old parent is unlinked and no cycle is looked for, so the transform must not have a
    // parent yet.
    _parent = &parent;
    parent._children.push_back(this);
    ++tHierarchyStamp;
    MarkDirty(true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument("Transform.SetParent: '" + GetGameObject().Name() +
                                    "' cannot become a child of its own descendant");
    glm::vec3 worldPos{};
    glm::quat worldRot{};
    glm::vec3 worldScale{};
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    // Before the move: hooks it runs (OnEnable, OnDisable) may ask for a rotation.
    MarkTurned();
    GetWorld().ReparentInternal(*this, parent);
    ++tHierarchyStamp;
    if (worldPositionStays) {
        glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1);
        // World scale 2 under parent scale 4 gives 0.5; an axis the parent flattens to 0 gets 0,
        // avoiding a division by zero.
        _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        // Needed although the setters below mark too: they return early when the local value comes
        // out unchanged, and _localScale was written directly.
        MarkDirty(true);
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        MarkDirty(true);
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, which therefore counts as its own child.
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

// Takes one name per round: "Body/Wheel" looks for Body here, then Wheel under it. Only the first
// child with a matching name is followed, so a second Body is not searched. An empty path gives
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->GetGameObject().Name() == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
