// Physics: the world's collision service (world.Get<Physics>()): ray casts and trigger
// contacts between box and sphere colliders. No simulated motion; objects move by
// their transforms. Depends on engine/core.
//
// Ray casts
//   See every collider's current placement (no step needed after a move); report the
//   nearest hit no farther than the maximum distance on a layer in the mask. Triggers
//   are hit unless QueryTriggers::Ignore is passed. A ray that starts inside a
//   collider does not hit it. Equal distances go to the collider created first.
//
// Trigger contacts
//   Each step (the Physics phase of every frame) finds the pairs of colliders that
//   overlap, where at least one is a trigger, their objects' layers collide (Layers()),
//   both are enabled and active, and they belong to different bodies (colliders of one
//   body, or of one object without a body, never touch each other). No body is needed
//   for a contact. A pair that begins overlapping gets OnTriggerEnter, one that stops
//   gets OnTriggerExit, once each, on both sides: side A hears about collider B and
//   side B about A; other.IsTrigger() tells which one is the trigger.
//   A side is every awake behaviour on the collider's object and, when its body is on
//   another object, every awake behaviour on the body's object; disabled behaviours
//   hear too, so what they count stays right when they are enabled again.
//   Order: within a step, every end before every begin; pairs in creation order of
//   their colliders; the earlier-created side hears first.
//   When: moves, reparenting, layer and matrix changes are seen at the next step. A
//   collider disabled, deactivated (with its object or an ancestor, or by reparenting
//   under an inactive parent) or destroyed ends its contacts at once, from inside that
//   call; when that call comes from a contact hook, the ends follow as soon as the hook
//   in progress returns.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shapes.h"

namespace engine {

class World;
class GameObject;
class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers { Include, Ignore };

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    CollisionLayers& Layers() { return _layers; }
    const CollisionLayers& Layers() const { return _layers; }

    // Throws std::invalid_argument when the ray has no direction.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = LayerMask::Everything(),
                                      QueryTriggers triggers = QueryTriggers::Include);

    // One step: reports the contacts that began or ended since the last one. The
    // Physics phase calls it; throws std::logic_error when called from a contact hook.
    void Step();
    // Brings every collider's shape up to date, authored fields included.
    void Sync();

    std::size_t ColliderCount() const { return _proxies.size(); }
    std::size_t ContactCount() const { return _contacts.size(); }

    // --- used by Collider and Rigidbody -----------------------------------------
    std::uint64_t NextCreationIndex() { return ++_lastCreationIndex; }
    void Register(Collider& collider);
    // Ends the collider's contacts, reporting them.
    void Unregister(Collider& collider);
    // Drops the collider without reporting (it is being deleted).
    void Forget(Collider& collider);
    void NoteBodiesChanged() { ++_bodyGeneration; }
    // Its shape or trigger flag was set: it is looked at again (ray casts see the shape at
    // once, steps the flag too).
    void NoteFieldsChanged(Collider& collider);

private:
    struct Proxy {
        Collider* collider = nullptr;
        const Transform* transform = nullptr;  // the collider's, kept to spare a lookup a step
        std::uint64_t version = 0;             // of the transform the shape was computed from
        glm::vec3 center{0};
        glm::vec3 extent{0};
        Obb box;
        Sphere sphere;
        Rigidbody* body = nullptr;
        std::uint64_t bodyGeneration = 0;
        // Read at the start of each step, so the pair search touches only this array.
        bool isTrigger = false;
        int layer = 0;
        // Its transform moved or a field was set since the last step: in _stale.
        bool stale = false;
    };
    // A pair of colliders, the earlier-created one first.
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        ObjectId lowId;
        ObjectId highId;
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
        bool SameAs(const Pair& o) const { return low == o.low && high == o.high; }
    };
    struct Report {
        Pair pair;
        bool begin = false;
    };
    // A pair that overlapped at the last search, with the places of its colliders in
    // _proxies (kept up as colliders go).
    struct Overlap {
        Pair pair;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        bool operator<(const Overlap& o) const { return pair < o.pair; }
    };

    void RefreshShapes(bool readFields);
    void MarkChanged(std::size_t index);
    void MarkStale(std::size_t index);
    // Marks stale the colliders whose transforms moved since the last look.
    void TakeMoves();
    // Reads the trigger flags and layers of the stale colliders (and every layer once one
    // changed anywhere) at a step.
    void ReadFields();
    // The size of a box, the radius of a sphere (in x).
    static glm::vec3 ExtentOf(const Collider& collider);
    // Whether a stale collider's shape still stands (a ray cast may have made it since it moved).
    static bool ShapeCurrent(const Proxy& proxy, const glm::vec3& extent);
    void RefreshShape(Proxy& proxy, const glm::vec3& extent);
    GameObject& Owner(Proxy& proxy);
    bool ShapesOverlap(const Proxy& a, const Proxy& b) const;
    void FindOverlaps();
    void PlaceOverlaps();
    void AddOverlapIfTouching(std::size_t i, std::size_t j);
    void QueueChanges();
    void EndContactsOf(const Collider& collider, bool report);
    void RemoveProxy(Collider& collider);
    void DeliverReports();
    void Deliver(const Report& report);
    void Notify(Collider& self, Collider& other, bool begin);
    Pair MakePair(const Collider& a, const Collider& b) const;

    World& _world;
    CollisionLayers _layers;
    int _phaseToken = 0;
    std::uint64_t _lastCreationIndex = 0;

    std::vector<Proxy> _proxies;
    std::vector<Aabb> _bounds;  // beside _proxies, for the tree
    // Beside _proxies: its shape, trigger flag or layer changed since the last pair search.
    // Only such colliders look for partners again; two that kept all three overlap as they
    // did. A byte apart, so that the walk over the pairs reads a line or two of marks.
    std::vector<std::uint8_t> _changedMarks;
    std::vector<std::uint32_t> _changed;  // the proxies marked changed (all of them after a search of all)
    std::vector<int> _moved;              // scratch: the proxies whose shapes moved, for the tree
    // The proxies that may have changed since the last step (a move, a set field, a new
    // one): all a step looks at, so colliders at rest cost it nothing.
    std::vector<std::uint32_t> _stale;
    std::vector<Transform*> _movedTransforms;  // scratch, from the world
    AabbTree _tree;
    bool _treeDirty = true;
    std::uint64_t _hierarchyStamp = 0;
    std::uint64_t _layerStamp = 0;  // layers are read again only when one changed somewhere
    std::uint64_t _bodyGeneration = 1;
    // Every pair is searched again after bodies change or the layer matrix changes;
    // otherwise only the pairs of changed colliders (a new one, one moved in _proxies).
    bool _searchAll = true;
    std::uint64_t _searchedBodyGeneration = 0;
    std::uint64_t _searchedLayersVersion = 0;

    std::vector<Pair> _contacts;     // sorted
    std::vector<Overlap> _overlaps;  // this step's, sorted
    // Beside _overlaps, the places of their colliders alone: a step that moved a few
    // colliders finds their pairs in a line or two instead of the whole list.
    struct Places {
        std::uint32_t first;
        std::uint32_t second;
    };
    std::vector<Places> _overlapPlaces;
    std::vector<Overlap> _merged;   // the next step's, while it is put in order
    std::vector<Overlap> _dropped;  // the pairs of changed colliders at the last search
    std::vector<Overlap> _found;    // and at this one
    bool _overlapsChanged = true;   // since the step before
    std::vector<Pair> _begins;
    std::vector<Report> _reports;
    bool _delivering = false;
    std::vector<ObjectId> _receivers;
};

}  // namespace engine
