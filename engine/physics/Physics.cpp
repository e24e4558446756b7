#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Physics::Physics(World& world) : _world(world) {
    _phaseToken = _world.AddPhaseHandler(FramePhase::Physics, [this] { Step(); });
}

Physics::~Physics() { _world.RemovePhaseHandler(_phaseToken); }

// --- colliders --------------------------------------------------------------

void Physics::Register(Collider& collider) {
    if (collider._proxy >= 0) return;
    collider._proxy = static_cast<int>(_proxies.size());
    Proxy proxy;
    proxy.collider = &collider;
    proxy.transform = &collider.GetTransform();
    proxy.layer = collider.GetGameObject().Layer();
    _proxies.push_back(proxy);
    _bounds.emplace_back();
    _changedMarks.push_back(0);
    _treeDirty = true;
    collider.GetTransform().AddPlacementWatch();
    MarkStale(_proxies.size() - 1);    // its shape is made at the next look
    MarkChanged(_proxies.size() - 1);  // only its own pairs are new
}

void Physics::Unregister(Collider& collider) {
    if (collider._proxy < 0) return;
    collider.GetTransform().RemovePlacementWatch();
    RemoveProxy(collider);
    EndContactsOf(collider, true);
    if (!_delivering) DeliverReports();
}

void Physics::Forget(Collider& collider) {
    if (collider._proxy < 0) return;
    // Its object may be mid-deletion, its transform gone: dropped from the world's list by
    // address, without a look at it.
    _world.ForgetMovedWatched(_proxies[static_cast<std::size_t>(collider._proxy)].transform);
    RemoveProxy(collider);
    EndContactsOf(collider, false);
}

// The last collider takes the place of the one that goes. Its pairs are searched again
// (which of two triggers tests the pair goes by place), the others stand.
void Physics::RemoveProxy(Collider& collider) {
    const auto index = static_cast<std::uint32_t>(collider._proxy);
    const auto last = static_cast<std::uint32_t>(_proxies.size() - 1);
    collider._proxy = -1;
    std::erase_if(_overlaps, [index](const Overlap& o) { return o.first == index || o.second == index; });
    for (Overlap& o : _overlaps) {
        if (o.first == last) o.first = index;
        if (o.second == last) o.second = index;
    }
    PlaceOverlaps();
    _overlapsChanged = true;
    std::erase(_changed, index);
    std::replace(_changed.begin(), _changed.end(), last, index);
    std::erase(_stale, index);
    std::replace(_stale.begin(), _stale.end(), last, index);
    if (index != last) {
        _proxies[index] = _proxies.back();
        _bounds[index] = _bounds.back();
        _changedMarks[index] = _changedMarks.back();
        _proxies[index].collider->_proxy = static_cast<int>(index);
    }
    _proxies.pop_back();
    _bounds.pop_back();
    _changedMarks.pop_back();
    _treeDirty = true;
    if (index != last) MarkChanged(index);
}

void Physics::EndContactsOf(const Collider& collider, bool report) {
    std::uint64_t key = collider._creationIndex;
    auto ends = std::stable_partition(_contacts.begin(), _contacts.end(),
                                      [key](const Pair& p) { return p.low != key && p.high != key; });
    if (report)
        for (auto it = ends; it != _contacts.end(); ++it) _reports.push_back({*it, false});
    _contacts.erase(ends, _contacts.end());
}

// --- shapes ------------------------------------------------------------------

void Physics::Sync() { RefreshShapes(true); }

inline glm::vec3 Physics::ExtentOf(const Collider& collider) {
    return collider.Shape() == ColliderShape::Box
               ? static_cast<const BoxCollider&>(collider).Size()
               : glm::vec3(static_cast<const SphereCollider&>(collider).Radius(), 0, 0);
}

// Bit for bit: cheaper than six float compares, and a zero's sign that changed only
// makes the shape again, as a new collider would.
inline bool Physics::ShapeCurrent(const Proxy& proxy, const glm::vec3& extent) {
    return proxy.transform->Version() == proxy.version && SameBits(proxy.collider->Center(), proxy.center) &&
           SameBits(extent, proxy.extent);
}

void Physics::NoteFieldsChanged(Collider& collider) {
    if (collider._proxy >= 0) MarkStale(static_cast<std::size_t>(collider._proxy));
}

void Physics::MarkStale(std::size_t index) {
    if (_proxies[index].stale) return;
    _proxies[index].stale = true;
    _stale.push_back(static_cast<std::uint32_t>(index));
}

// A watched transform is one with a collider taking part; what moved with it (a parent's
// move, a reparenting) is queued too, each transform on its own.
void Physics::TakeMoves() {
    _world.TakeMovedWatched(_movedTransforms);
    for (Transform* transform : _movedTransforms) {
        const GameObject& object = transform->GetGameObject();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = &object.ComponentAt(i);
            Collider* collider = GameObject::As<BoxCollider>(c);
            if (!collider) collider = GameObject::As<SphereCollider>(c);
            if (collider && collider->_proxy >= 0) MarkStale(static_cast<std::size_t>(collider->_proxy));
        }
    }
    _movedTransforms.clear();
}

void Physics::ReadFields() {
    if (GameObject::LayerStamp() != _layerStamp) {
        _layerStamp = GameObject::LayerStamp();
        for (std::size_t i = 0; i < _proxies.size(); ++i) {
            Proxy& proxy = _proxies[i];
            const int layer = proxy.collider->GetGameObject().Layer();
            if (layer != proxy.layer) MarkChanged(i);
            proxy.layer = layer;
        }
    }
    for (std::uint32_t index : _stale) {
        Proxy& proxy = _proxies[index];
        const bool isTrigger = proxy.collider->IsTrigger();
        if (isTrigger != proxy.isTrigger) MarkChanged(index);
        proxy.isTrigger = isTrigger;
    }
}

// Only the stale colliders are looked at: the others have not moved and kept their fields.
// A ray cast refreshes their shapes and leaves them stale, for the step to read the rest.
void Physics::RefreshShapes(bool readFields) {
    if (Transform::HierarchyStamp() != _hierarchyStamp) {
        _hierarchyStamp = Transform::HierarchyStamp();
        ++_bodyGeneration;
    }
    TakeMoves();
    if (readFields) ReadFields();
    for (std::uint32_t index : _stale) {
        Proxy& proxy = _proxies[index];
        if (const glm::vec3 extent = ExtentOf(*proxy.collider); !ShapeCurrent(proxy, extent)) {
            RefreshShape(proxy, extent);
            MarkChanged(index);
            _bounds[index] = proxy.collider->Shape() == ColliderShape::Box ? proxy.box.Bounds() : proxy.sphere.Bounds();
            _moved.push_back(static_cast<int>(index));
        }
    }
    if (readFields) {
        for (std::uint32_t index : _stale) _proxies[index].stale = false;
        _stale.clear();
    }
    if (_treeDirty)
        _tree.Build(_bounds);
    else if (!_moved.empty())
        _tree.Update(_bounds, _moved);
    _moved.clear();
    _treeDirty = false;
}

void Physics::MarkChanged(std::size_t index) {
    if (_changedMarks[index]) return;
    _changedMarks[index] = 1;
    _changed.push_back(static_cast<std::uint32_t>(index));
}

void Physics::RefreshShape(Proxy& proxy, const glm::vec3& extent) {
    const Collider& collider = *proxy.collider;
    const Transform& transform = *proxy.transform;
    proxy.version = transform.Version();
    proxy.center = collider.Center();
    proxy.extent = extent;
    const glm::mat4& m = transform.LocalToWorld();
    if (collider.Shape() == ColliderShape::Box)
        proxy.box = Obb::FromLocal(m, collider.Center(), extent);
    else
        proxy.sphere = Sphere::FromLocal(m, collider.Center(), extent.x);
}

GameObject& Physics::Owner(Proxy& proxy) {
    if (proxy.bodyGeneration != _bodyGeneration) {
        proxy.body = proxy.collider->AttachedRigidbody();
        proxy.bodyGeneration = _bodyGeneration;
    }
    return proxy.body ? proxy.body->GetGameObject() : proxy.collider->GetGameObject();
}

bool Physics::ShapesOverlap(const Proxy& a, const Proxy& b) const {
    bool aBox = a.collider->Shape() == ColliderShape::Box;
    bool bBox = b.collider->Shape() == ColliderShape::Box;
    if (aBox && bBox) return Overlaps(a.box, b.box);
    if (aBox) return Overlaps(b.sphere, a.box);
    if (bBox) return Overlaps(a.sphere, b.box);
    return Overlaps(a.sphere, b.sphere);
}

// --- ray casts ---------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    float length = glm::length(ray.direction);
    if (!(length > 0) || !std::isfinite(length))
        throw std::invalid_argument("Physics.Raycast: the ray's direction has no length");
    if (!(maxDistance >= 0)) return std::nullopt;
    Ray unit{ray.origin, ray.direction / length};
    RefreshShapes(false);

    Proxy* best = nullptr;
    RayShapeHit bestHit;
    _tree.CastRay(unit.origin, unit.direction, maxDistance, [&](int item, float& limit) {
        Proxy& proxy = _proxies[static_cast<std::size_t>(item)];
        Collider& collider = *proxy.collider;
        if (triggers == QueryTriggers::Ignore && collider.IsTrigger()) return;
        if (!mask.Contains(collider.GetGameObject().Layer())) return;
        auto hit = collider.Shape() == ColliderShape::Box ? RayCast(unit, proxy.box) : RayCast(unit, proxy.sphere);
        if (!hit || hit->distance > limit) return;
        if (best && hit->distance == limit && collider._creationIndex > best->collider->_creationIndex) return;
        best = &proxy;
        bestHit = *hit;
        limit = hit->distance;
    });
    if (!best) return std::nullopt;
    RaycastHit hit;
    hit.distance = bestHit.distance;
    hit.point = unit.origin + unit.direction * bestHit.distance;
    hit.normal = bestHit.normal;
    hit.collider = best->collider;
    Owner(*best);
    hit.rigidbody = best->body;
    return hit;
}

// --- contacts ----------------------------------------------------------------

Physics::Pair Physics::MakePair(const Collider& a, const Collider& b) const {
    if (a._creationIndex < b._creationIndex) return {a._creationIndex, b._creationIndex, a.Id(), b.Id()};
    return {b._creationIndex, a._creationIndex, b.Id(), a.Id()};
}

void Physics::Step() {
    if (_delivering) throw std::logic_error("Physics.Step: called from inside a trigger contact hook");
    RefreshShapes(true);
    FindOverlaps();
    QueueChanges();
    DeliverReports();
}

// Only colliders that changed since the last step look for partners; the pairs of two
// unchanged ones stand as they were. So resting colliders cost nothing.
void Physics::PlaceOverlaps() {
    _overlapPlaces.clear();
    for (const Overlap& o : _overlaps) _overlapPlaces.push_back({o.first, o.second});
}

void Physics::FindOverlaps() {
    if (_searchedBodyGeneration != _bodyGeneration || _searchedLayersVersion != _layers.Version()) _searchAll = true;
    const bool searchAll = _searchAll;
    _dropped.clear();
    _found.clear();
    if (searchAll) {
        _overlaps.clear();
        _overlapPlaces.clear();
        _changed.clear();
        for (std::size_t i = 0; i < _proxies.size(); ++i) {
            _changedMarks[i] = 1;
            _changed.push_back(static_cast<std::uint32_t>(i));
        }
    }
    auto touchesChanged = [this](const Overlap& o) { return _changedMarks[o.first] || _changedMarks[o.second]; };
    if (!_changed.empty())
        for (std::size_t k = 0; k < _overlapPlaces.size(); ++k)
            if (_changedMarks[_overlapPlaces[k].first] || _changedMarks[_overlapPlaces[k].second])
                _dropped.push_back(_overlaps[k]);  // in order
    for (std::uint32_t index : _changed) {
        const std::size_t i = index;
        _tree.Query(_bounds[i], [&](int item) {
            auto j = static_cast<std::size_t>(item);
            if (j == i || (j < i && _changedMarks[j])) return;  // two changed ones: found from the first
            AddOverlapIfTouching(i, j);
        });
    }
    std::sort(_found.begin(), _found.end());
    // Moved colliders mostly touch what they touched: then the pairs stand as they are.
    _overlapsChanged =
        searchAll || !std::equal(_found.begin(), _found.end(), _dropped.begin(), _dropped.end(),
                                 [](const Overlap& a, const Overlap& b) {
                                     return a.pair.SameAs(b.pair) && a.first == b.first && a.second == b.second;
                                 });
    if (_overlapsChanged) {
        // The pairs of changed colliders leave; the ones found join them in order.
        if (!_dropped.empty()) std::erase_if(_overlaps, touchesChanged);
        _merged.clear();
        std::merge(_overlaps.begin(), _overlaps.end(), _found.begin(), _found.end(), std::back_inserter(_merged));
        _overlaps.swap(_merged);
        PlaceOverlaps();
    }
    for (std::uint32_t index : _changed) _changedMarks[index] = 0;
    _changed.clear();
    _searchAll = false;
    _searchedBodyGeneration = _bodyGeneration;
    _searchedLayersVersion = _layers.Version();
}

// Every pair holds a trigger; its shapes are tested from the trigger's side (of two
// triggers, the one earlier in _proxies), its layers must collide, and its colliders
// belong to different bodies.
void Physics::AddOverlapIfTouching(std::size_t i, std::size_t j) {
    if (!_proxies[i].isTrigger && !_proxies[j].isTrigger) return;
    if (!_proxies[i].isTrigger || (_proxies[j].isTrigger && j < i)) std::swap(i, j);
    Proxy& a = _proxies[i];
    Proxy& b = _proxies[j];
    if (!_layers.CollisionMask(a.layer).Contains(b.layer)) return;
    if (!ShapesOverlap(a, b)) return;
    if (&Owner(a) == &Owner(b)) return;
    _found.push_back(
        {MakePair(*a.collider, *b.collider), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)});
}

// Ends leave the contact list now; begins join it when they are delivered, so a
// begin whose collider went away in the meantime is never reported.
void Physics::QueueChanges() {
    _begins.clear();
    // After a step the contacts are some of that step's overlaps (begins whose collider
    // went away and ends since are missing), so with the same overlaps, as many contacts
    // means the same contacts: nothing begins or ends.
    if (!_overlapsChanged && _contacts.size() == _overlaps.size()) return;
    std::size_t kept = 0;
    std::size_t c = 0;
    std::size_t o = 0;
    while (c < _contacts.size() || o < _overlaps.size()) {
        if (o == _overlaps.size() || (c < _contacts.size() && _contacts[c] < _overlaps[o].pair)) {
            _reports.push_back({_contacts[c++], false});
        } else if (c == _contacts.size() || _overlaps[o].pair < _contacts[c]) {
            _begins.push_back(_overlaps[o++].pair);
        } else {
            _contacts[kept++] = _contacts[c++];
            ++o;
        }
    }
    _contacts.resize(kept);
    for (const Pair& p : _begins) _reports.push_back({p, true});
}

void Physics::DeliverReports() {
    _delivering = true;
    struct Reset {
        Physics& physics;
        ~Reset() {
            physics._delivering = false;
            physics._reports.clear();
        }
    } reset{*this};
    // Hooks may append (ends of colliders they switch off); those go out in turn.
    for (std::size_t i = 0; i < _reports.size(); ++i) {
        Report report = _reports[i];
        Deliver(report);
    }
}

void Physics::Deliver(const Report& report) {
    auto* low = static_cast<Collider*>(_world.Resolve(report.pair.lowId));
    auto* high = static_cast<Collider*>(_world.Resolve(report.pair.highId));
    if (report.begin) {
        if (!low || !high || low->_proxy < 0 || high->_proxy < 0) return;
        _contacts.insert(std::upper_bound(_contacts.begin(), _contacts.end(), report.pair), report.pair);
    } else if (!low || !high) {
        Log::Warning(
            "Physics: a trigger exit was dropped because a collider was destroyed at once inside a trigger hook");
        return;
    }
    ObjectId highId = report.pair.highId;
    Notify(*low, *high, report.begin);
    high = static_cast<Collider*>(_world.Resolve(highId));
    low = static_cast<Collider*>(_world.Resolve(report.pair.lowId));
    if (!high || !low) {
        Log::Warning(
            "Physics: a trigger report was cut short because a collider was destroyed at once inside a trigger hook");
        return;
    }
    Notify(*high, *low, report.begin);
}

void Physics::Notify(Collider& self, Collider& other, bool begin) {
    _receivers.clear();
    auto gather = [this](const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* b = GameObject::As<Behaviour>(&object.ComponentAt(i))) _receivers.push_back(b->Id());
    };
    GameObject& own = self.GetGameObject();
    gather(own);
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetGameObject() != &own)
        gather(body->GetGameObject());

    ObjectId otherId = other.Id();
    auto receivers = std::move(_receivers);
    for (ObjectId id : receivers) {
        if (!_world.Resolve(otherId)) break;
        auto* b = static_cast<Behaviour*>(_world.Resolve(id));
        if (!b || !b->IsAwake()) continue;
        if (begin)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerExit(other);
    }
    receivers.clear();
    _receivers = std::move(receivers);
}

}  // namespace engine
