/*
 * Runs a game world: it builds objects and components, decides when behaviour hooks fire, drives
 * each frame, and tears everything down. AttachComponent registers a component and leads a
 * behaviour to Wake and then Refresh, the pair that turns enabled and active flags into hooks and
 * into places in the update list. Frames read that list through two derived call lists, which are
 * rebuilt when marked stale. Hooks may create, disable or destroy objects at nearly any point, so
 * loops here hold weak references, swap queues out or leave holes instead of erasing. Destruction
 * and scene loads requested during a frame wait for its end.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/SaveStatus.h"

namespace engine {
namespace {
thread_local World* tCurrent = nullptr;

// Makes a world current for the span of a call (a frame, a scene load) and restores the
// one that was current before, also when the call throws.
class CurrentScope {
public:
    explicit CurrentScope(World* world) : _outer(tCurrent) { tCurrent = world; }
    ~CurrentScope() { tCurrent = _outer; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    World* _outer;
};
}  // namespace

// With no world current on this thread, every id resolves to null, so weak references look dead
// there.
Object* ResolveObject(ObjectId id) { return tCurrent ? tCurrent->Resolve(id) : nullptr; }

World* World::Current() { return tCurrent; }

Behaviour* World::AsBehaviour(Component* c) { return c->_isBehaviour ? static_cast<Behaviour*>(c) : nullptr; }

// The clock is chosen from the member _options, because the parameter has already been moved from.
// _previous must be read before this world makes itself current.
World::World(WorldOptions options)
    : _options(std::move(options)),
      _wallClock(_options.wallClock ? _options.wallClock : &_systemClock),
      _previous(tCurrent),
      _random(_options.seed) {
    _time.SetWallClock(_wallClock);
    tCurrent = this;
}

World::~World() {
    World* outer = tCurrent;
    // Teardown hooks and weak references need this world to be the current one, even if another
    // world was current when the destructor began.
    tCurrent = this;
    DestroyAll();
    // Services go in reverse order of creation; objects are gone by now.
    // A service being destroyed no longer finds itself or those after it.
    while (!_services.empty()) {
        _serviceById[_services.back().first] = nullptr;
        _services.pop_back();
    }
    _prefs.reset();
    // If this world was the current one, the world that preceded it comes back; otherwise the one
    // current on entry stays.
    tCurrent = outer == this ? _previous : outer;
}

// --- objects ---------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    // Held by raw pointer: the object belongs to the world and is deleted in DestroyGameObjectNow.
    auto* object = new GameObject();
    object->_components.reserve(4);  // most objects have a few components: one allocation
    object->_name = std::move(name);
    object->_world = this;
    object->_id = _objects.Add(object);
    object->_scene = _activeScene;
    auto transform = std::make_unique<Transform>();
    // Setting the type id here spares AttachComponent the runtime type lookup it does for an
    // unknown id.
    transform->_typeId = TypeIdOf<Transform>();
    object->_transform = transform.get();
    if (parent) {
        // Made in its place: nothing to take out of the roots, no descendants to check.
        const GameObject& above = parent->GetGameObject();
        // Scene and active state come from the parent, so an object made under an inactive parent
        // starts inactive and behaviours added to it are not woken yet.
        object->_scene = above._scene;
        object->_activeInHierarchy = above._activeInHierarchy;
        transform->PlaceUnder(*parent);
    } else {
        _roots.push_back(object);
    }
    // Comes after _transform is set, because AttachComponent copies that pointer into each
    // component, the transform itself included.
    AttachComponent(*object, std::move(transform));
    return *object;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves the unique_ptr empty.
    Component& ref = *component;
    GetWorld().AttachComponent(*this, std::move(component));
    return ref;
}

void World::AttachComponent(GameObject& owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_world = this;
    c->_gameObject = &owner;
    c->_transform = owner._transform;
    if (c->_typeId == Component::kTypeUnknown) c->_typeId = RuntimeTypeId(typeid(*c));
    c->_id = _objects.Add(c);
    owner._components.push_back(std::move(component));
    GameObject::BumpStructureStamp();
    // By now the component has its id, its owner and its place in the owner's list, so the hook
    // can rely on all three.
    c->OnAttached();
    // Three cases: in an open batch the behaviour is queued, on an active object it wakes at once,
    // and on an inactive object nothing happens until UpdateHierarchyActive wakes it.
    if (auto* b = AsBehaviour(c)) {
        if (_batchDepth > 0)
            _pendingWake.emplace_back(b);
        else if (owner.ActiveInHierarchy())
            Wake(*b);
    }
}

// Awake runs at most once: the flag is set before the call, so a nested Wake from inside Awake
// skips it. Awake may destroy its own behaviour, which the weak reference detects before Refresh
// touches it.
void World::Wake(Behaviour& b) {
    Ref<Behaviour> self(b);
    if (!b._awoken) {
        b._awoken = true;
        b.Awake();
        if (!self) return;
    }
    Refresh(b);
}

// Compares what the flags ask for with _live and acts only on a difference, so repeated calls are
// harmless. _live and the update list change before the hooks run, so a hook that toggles the
// behaviour re-enters with consistent state.
void World::Refresh(Behaviour& b) {
    bool shouldLive = b._enabled && b._awoken && b.GetGameObject().ActiveInHierarchy();
    if (shouldLive && !b._live) {
        b._live = true;
        JoinUpdateList(b);
        // _startQueued keeps a behaviour that is disabled and enabled again before its Start from
        // being queued twice.
        if (!b._started && !b._startQueued) {
            b._startQueued = true;
            _startQueue.emplace_back(b);
        }
        b.BeforeOnEnable();
        b.OnEnable();
    } else if (!shouldLive && b._live) {
        b._live = false;
        LeaveUpdateList(b);
        b.BeforeOnDisable();
        b.OnDisable();
    }
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b._enabled == enabled) return;
    b._enabled = enabled;
    // Before Awake only the flag is stored; Wake applies it later through Refresh.
    if (b._awoken) Refresh(b);
}

void World::SetUpdatesAsleep(Behaviour& b, bool asleep) {
    if (b._updatesAsleep == asleep) return;
    b._updatesAsleep = asleep;
    // Not in the update list: JoinUpdateList reads the flag when the behaviour enters it.
    if (b._updateIndex < 0) return;
    const auto index = static_cast<std::uint32_t>(b._updateIndex);
    if (asleep) {
        _updateSkips[index] |= kUpdatesAsleep;
        // Clearing the entry stops an Update still to come in this pass. LateUpdate is not
        // affected by sleep.
        if (_runningCalls == &_updateCalls)
            if (Call* call = FindCall(_updateCalls, index)) call->behaviour = nullptr;
    } else {
        _updateSkips[index] &= static_cast<std::uint8_t>(~unsigned{kUpdatesAsleep});
        // Its turn in the running pass is yet to come: put it in the pass's list.
        const std::uint8_t skips = _updateSkips[index];
        // Calls are in index order, so a larger index than the running one means the turn is still
        // ahead. With the pass at index 5, a behaviour woken at index 8 is called in this pass,
        // while one at index 3 waits for the next frame.
        if (_updateCursor >= 0 && !(skips & (kHole | kWaitsForStart | kNoUpdate)) &&
            index > _updateCalls[static_cast<std::size_t>(_updateCursor)].index) {
            // Searching and inserting only past the cursor keeps the cursor on the running entry.
            auto later = _updateCalls.begin() + _updateCursor + 1;
            auto at = std::lower_bound(later, _updateCalls.end(), index,
                                       [](const Call& call, std::uint32_t i) { return call.index < i; });
            if (at == _updateCalls.end() || at->index != index)
                _updateCalls.insert(at, Call{&b, index});
            else
                at->behaviour = &b;  // asleep earlier in this pass
        }
    }
    _callsStale = true;
}

void World::SetActiveInternal(GameObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    UpdateHierarchyActive(object);
}

// An object is active only if its own flag is set and its parent is active in the hierarchy. When
// the result does not change, the walk stops, since nothing below depends on anything else that
// changed.
void World::UpdateHierarchyActive(GameObject& object) {
    Transform* parent = object._transform->Parent();
    bool now = object._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (now == object._activeInHierarchy) return;
    object._activeInHierarchy = now;
    GameObject::BumpStructureStamp();
    Ref<GameObject> self(object);
    // Index loop: hooks may add components to this object.
    for (std::size_t i = 0; i < object._components.size() && self; ++i) {
        auto* b = AsBehaviour(object._components[i].get());
        if (!b) continue;
        if (now) {
            if (_batchDepth > 0 && !b->_awoken) continue;  // woken when the batch closes
            Wake(*b);
        } else {
            Refresh(*b);
            // Routines stop on deactivation even for a behaviour that was already disabled and so
            // got no OnDisable from Refresh.
            _routines.StopAll(*b);
        }
    }
    if (!self) return;
    auto children = object._transform->Children();
    for (Transform* child : children) UpdateHierarchyActive(child->GetGameObject());
}

// The new parent must not lie inside the child's own subtree; that is not tested here, and the
// recursive walks below would not end.
void World::ReparentInternal(Transform& child, Transform* parent) {
    GameObject& object = child.GetGameObject();
    if (Transform* old = child._parent)
        std::erase(old->_children, &child);
    else
        std::erase(_roots, &object);
    child._parent = parent;
    if (parent) {
        parent->_children.push_back(&child);
        // A child takes over its new parent's scene, including the -1 of objects that survive
        // loads. An object moved to the roots keeps the scene it had.
        SetSceneRecursive(object, parent->GetGameObject()._scene);
    } else {
        _roots.push_back(&object);
    }
    // Must follow the relinking, because the active state is worked out from the new parent.
    UpdateHierarchyActive(object);
}

void World::TakeMovedWatched(std::vector<Transform*>& into) {
    into.clear();
    into.swap(_movedWatched);
    // Lets each transform queue itself again at its next move.
    for (Transform* t : into) t->_movedQueued = false;
}

void World::SetSceneRecursive(GameObject& object, int scene) {
    object._scene = scene;
    for (Transform* c : object._transform->Children()) SetSceneRecursive(c->GetGameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    // Scene -1 marks survivors. The mark goes on the whole tree from its root, because
    // LoadSceneNow looks only at roots when it picks what to destroy.
    SetSceneRecursive(root, -1);
}

void World::ForEachGameObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        visit(g);
        for (Transform* c : g.GetTransform().Children()) walk(c->GetGameObject());
    };
    // Walks a copy, so a visitor may add root objects without upsetting the loop; those are not
    // visited in this walk.
    auto roots = _roots;
    for (GameObject* r : roots) walk(*r);
}

GameObject* World::FindGameObject(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject& g) {
        // The first match in depth-first order wins, inactive objects included; the walk itself
        // still runs to the end.
        if (!found && g.Name() == name) found = &g;
    });
    return found;
}

// The exception count is stored so that closing can tell a failure inside the batch from unwinding
// that was already under way when it opened.
World::CreationBatch::CreationBatch(World& world) : _world(world), _uncaught(std::uncaught_exceptions()) {
    ++_world._batchDepth;
}

World::CreationBatch::~CreationBatch() noexcept(false) {
    // Batches nest, and only the outermost wakes anything.
    if (--_world._batchDepth > 0) return;
    std::vector<Ref<Behaviour>> pending;
    // Swapped out first, so a batch opened by one of the hooks below collects into its own list.
    pending.swap(_world._pendingWake);
    // Unwinding from a failed load: the half-built objects are not woken.
    if (std::uncaught_exceptions() > _uncaught) return;
    // A failing Awake or OnEnable must not cost the others theirs; the first failure
    // is reported once every behaviour of the batch had its turn.
    std::exception_ptr failure;
    for (auto& ref : pending) {
        Behaviour* b = ref.Get();
        // Behaviours on inactive objects are dropped here; activating the object wakes them later.
        if (!b || !b->GetGameObject().ActiveInHierarchy()) continue;
        try {
            _world.Wake(*b);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // Keep the buffer for the next batch (copies of templates come one after another).
    pending.clear();
    if (_world._pendingWake.empty()) _world._pendingWake.swap(pending);
    if (failure) std::rethrow_exception(failure);
}

// --- destruction -----------------------------------------------------------

void World::Destroy(Object& object) {
    if (dynamic_cast<Transform*>(&object))
        throw std::invalid_argument(
            "World.Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    // The id is queued, not the pointer, since the object may be destroyed by other means before
    // the frame ends.
    _destroyQueue.push_back(object.Id());
}

void World::DestroyImmediate(Object& object) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c))
            throw std::invalid_argument("World.DestroyImmediate: a Transform cannot be destroyed on its own");
        DestroyComponentNow(*c);
    }
}

// Works in passes over the subtree: disable all, then OnDestroy for all, then unlink, unregister
// and delete. Hooks thus run while every object is still registered, unless a hook itself destroys
// some.
void World::DestroyGameObjectNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (Transform* c : g.GetTransform().Children()) collect(c->GetGameObject());
    };
    collect(object);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());

    auto behaviours = [](GameObject& g) {
        std::vector<Behaviour*> out;
        for (auto& c : g._components)
            if (auto* b = AsBehaviour(c.get())) out.push_back(b);
        return out;
    };
    // Every behaviour is disabled before any is destroyed.
    for (auto& g : refs)
        if (g)
            for (Behaviour* b : behaviours(*g))
                if (b->_live) {
                    b->_live = false;
                    LeaveUpdateList(*b);
                    b->BeforeOnDisable();
                    b->OnDisable();
                }
    for (auto& g : refs)
        if (g)
            for (Behaviour* b : behaviours(*g)) {
                _routines.StopAll(*b);
                if (b->_awoken) {
                    // Only behaviours that had their Awake get OnDestroy, and clearing the flag
                    // first keeps a nested destruction from calling it again.
                    b->_awoken = false;
                    b->OnDestroy();
                }
            }
    if (!refs.front()) return;  // a hook destroyed it already
    // Hooks may have added or reparented objects; gather the subtree again.
    subtree.clear();
    collect(object);
    GameObject::BumpStructureStamp();
    if (Transform* parent = object._transform->_parent)
        std::erase(parent->_children, object._transform);
    else
        std::erase(_roots, &object);
    // All ids are removed before the first delete, so weak references to any part of the subtree
    // already resolve to null while destructors run.
    for (GameObject* g : subtree) {
        for (auto& c : g->_components) {
            if (auto* b = AsBehaviour(c.get())) _routines.StopAll(*b);
            _objects.Remove(c->_id);
        }
        _objects.Remove(g->_id);
    }
    // The subtree was gathered parents first, so the reverse order deletes children before their
    // parents: A, B, C goes C, B, A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) delete *it;
}

void World::DestroyComponentNow(Component& component) {
    Ref<Component> self(component);
    if (auto* b = AsBehaviour(&component)) {
        if (b->_live) {
            // Clearing the flag makes Refresh take its disable branch, which leaves the update
            // list and calls OnDisable.
            b->_enabled = false;
            Refresh(*b);
        }
        _routines.StopAll(*b);
        if (b->_awoken && self) {
            b->_awoken = false;
            b->OnDestroy();
        }
    }
    if (!self) return;
    GameObject& owner = component.GetGameObject();
    _objects.Remove(component._id);
    GameObject::BumpStructureStamp();
    // The owner holds the component by unique_ptr, so erasing the entry deletes it.
    std::erase_if(owner._components, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::ProcessDestroyQueue() {
    // Hooks may queue more destruction; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        // When a parent and its child are both queued, the child may be gone with the parent by
        // its turn; its id then resolves to null and is skipped.
        for (ObjectId id : queue)
            if (Object* o = _objects.Resolve(id)) DestroyImmediate(*o);
    }
}

// Rereads the roots each time, so objects that hooks create during teardown are destroyed too.
void World::DestroyAll() {
    while (!_roots.empty()) DestroyGameObjectNow(*_roots.front());
}

// --- frames ----------------------------------------------------------------

void World::Tick(double dt) {
    _manualRealtime += dt;
    RunFrame(dt, _manualRealtime);
}

void World::FrameAt(double realtimeSeconds) {
    // With the clock at 10.0, a reading of 10.25 gives a frame of 0.25 seconds.
    double dt = realtimeSeconds - _time.RealtimeAsDouble();
    RunFrame(dt, realtimeSeconds);
}

void World::RunFrame(double unscaledDt, double realtime) {
    CurrentScope current(this);

    _time.Advance(unscaledDt, realtime);
    RunStarts();
    RunPosts();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Physics);
    RunUpdates(false);
    _routines.RunDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunUpdates(true);
    RunPhase(FramePhase::Render);
    ProcessDestroyQueue();
    ProcessSceneLoad();
    // Runs last because destruction and scene loads leave holes, and because it moves indices that
    // a running pass depends on.
    CompactUpdateList();
}

void World::RunStarts() {
    _startWork.clear();
    // Behaviours enabled by a Start go into the fresh queue and start next frame.
    std::swap(_startWork, _startQueue);
    for (std::size_t i = 0; i < _startWork.size(); ++i) {
        Behaviour* b = _startWork[i].Get();
        if (!b) continue;
        // Cleared before the live check, so a behaviour disabled before its Start can be queued
        // again when it is enabled.
        b->_startQueued = false;
        if (!b->_live || b->_started) continue;
        b->_started = true;
        if (b->_updateIndex >= 0) {
            // Dropping the wait bit lets the behaviour get its first Update in this same frame.
            _updateSkips[static_cast<std::size_t>(b->_updateIndex)] &=
                static_cast<std::uint8_t>(~unsigned{kWaitsForStart});
            _callsStale = true;
        }
        try {
            b->Start();
        } catch (...) {
            // The behaviours after the failing one still get their Start next frame.
            _startQueue.insert(_startQueue.end(), _startWork.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               _startWork.end());
            throw;
        }
    }
}

void World::RunPosts() {
    if (_posts.empty()) return;
    // Tasks posted by a running task land in the emptied list and wait for the next frame.
    auto posts = std::move(_posts);
    _posts.clear();
    for (auto& task : posts) task();
}

void World::Post(std::function<void()> task) { _posts.push_back(std::move(task)); }

int World::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    int token = _nextPhaseToken++;
    _phaseHandlers.push_back({token, phase, std::make_unique<const std::function<void()>>(std::move(handler))});
    return token;
}

void World::RemovePhaseHandler(int token) {
    if (_phasesRunning == 0) {
        std::erase_if(_phaseHandlers, [token](const PhaseHandler& h) { return h.token == token; });
        return;
    }
    // Only marked, since erasing would shift the entries that RunPhase is stepping through by
    // index.
    for (PhaseHandler& h : _phaseHandlers)
        if (h.token == token) h.removed = true;
    _phaseRemovals = true;
}

void World::RunPhase(FramePhase phase) {
    // A handler may add handlers (a service made on first use registers its own) or
    // remove them: the list may move, and grow, while it runs.
    struct Running {
        World& world;
        explicit Running(World& w) : world(w) { ++world._phasesRunning; }
        ~Running() {
            // Phases can nest, so only the outermost erases the marked handlers. Being a
            // destructor, this also runs when a handler throws.
            if (--world._phasesRunning > 0 || !world._phaseRemovals) return;
            std::erase_if(world._phaseHandlers, [](const PhaseHandler& h) { return h.removed; });
            world._phaseRemovals = false;
        }
    } running(*this);
    // The size is read again each round, so a handler added for this phase while it runs is called
    // in the same run.
    for (std::size_t i = 0; i < _phaseHandlers.size(); ++i)
        if (_phaseHandlers[i].phase == phase && !_phaseHandlers[i].removed) {
            const std::function<void()>& handler = *_phaseHandlers[i].fn;
            handler();
        }
}

void World::JoinUpdateList(Behaviour& b) {
    b._updateIndex = static_cast<std::int32_t>(_updateList.size());
    _updateList.push_back(&b);
    // The reasons add up as bits: a behaviour not yet started whose Update is idle gets 2 + 4 = 6.
    // Zero means both passes call it.
    _updateSkips.push_back(
        static_cast<std::uint8_t>((b._started ? 0 : kWaitsForStart) | (b._idleUpdate ? kNoUpdate : 0) |
                                  (b._idleLateUpdate ? kNoLateUpdate : 0) | (b._updatesAsleep ? kUpdatesAsleep : 0)));
    _callsStale = true;
}

void World::LeaveUpdateList(Behaviour& b) {
    if (b._updateIndex < 0) return;
    auto index = static_cast<std::size_t>(b._updateIndex);
    if (_runningCalls)
        if (Call* call = FindCall(*_runningCalls, static_cast<std::uint32_t>(index))) call->behaviour = nullptr;
    // A hole is left instead of erasing, so the indices of the other behaviours and of the running
    // pass stay valid until CompactUpdateList.
    _updateList[index] = nullptr;
    _updateSkips[index] = kHole;
    ++_updateHoles;
    b._updateIndex = -1;
    _callsStale = true;
}

// For skip values 2, 0, 1, 4 the first waits for its Start and the third is a hole. The second
// enters both lists and the fourth only the LateUpdate list.
void World::ListCalls() {
    _updateCalls.clear();
    _lateUpdateCalls.clear();
    for (std::size_t i = 0; i < _updateSkips.size(); ++i) {
        const std::uint8_t skips = _updateSkips[i];
        if (skips & (kHole | kWaitsForStart)) continue;
        const Call call{_updateList[i], static_cast<std::uint32_t>(i)};
        if (!(skips & (kNoUpdate | kUpdatesAsleep))) _updateCalls.push_back(call);
        if (!(skips & kNoLateUpdate)) _lateUpdateCalls.push_back(call);
    }
    _callsStale = false;
}

// The binary search needs ascending indices: ListCalls fills in that order and SetUpdatesAsleep
// inserts in place.
World::Call* World::FindCall(std::vector<Call>& calls, std::uint32_t index) {
    auto at = std::lower_bound(calls.begin(), calls.end(), index,
                               [](const Call& call, std::uint32_t i) { return call.index < i; });
    return at != calls.end() && at->index == index ? &*at : nullptr;
}

// Only the behaviours listed for the pass are visited, so a frame does not touch what has
// nothing to do. A behaviour that leaves a hook to the base is not called for it again.
void World::RunUpdates(bool late) {
    // Behaviours enabled during the pass are not listed yet: they wait for the next frame
    // (and their Start). Those that leave during it have their entries cleared.
    if (_callsStale) ListCalls();
    std::vector<Call>& calls = late ? _lateUpdateCalls : _updateCalls;
    struct Running {
        World& world;
        ~Running() {
            world._updateCursor = -1;
            world._runningCalls = nullptr;
        }
    } running{*this};
    _runningCalls = &calls;
    // Steps by position and rereads the size, because waking a sleeping behaviour during Update
    // can insert entries and move the list.
    for (std::size_t c = 0; c < calls.size(); ++c) {
        Behaviour* b = calls[c].behaviour;
        if (!b) continue;
        if (late) {
            b->LateUpdate();
        } else {
            // Set only for Update, so waking a behaviour during LateUpdate never inserts a call.
            _updateCursor = static_cast<std::ptrdiff_t>(c);
            b->Update();
        }
        // Still listed, so still alive: entries are only added after the one running.
        if (calls[c].behaviour != b) continue;
        if (late ? b->_idleLateUpdate : b->_idleUpdate) {
            _updateSkips[calls[c].index] |= late ? kNoLateUpdate : kNoUpdate;
            _callsStale = true;
        }
    }
}

// Closes holes while keeping the order. In A, hole, C, hole, E, C moves from index 2 to 1 and E
// from 4 to 2, so the call lists, which store indices, must be rebuilt.
void World::CompactUpdateList() {
    if (_updateHoles == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        Behaviour* b = _updateList[i];
        if (!b) continue;
        b->_updateIndex = static_cast<std::int32_t>(out);
        _updateSkips[out] = _updateSkips[i];
        _updateList[out++] = b;
    }
    _updateList.resize(out);
    _updateSkips.resize(out);
    _updateHoles = 0;
    _callsStale = true;
}

// --- application -----------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    // The world must be current here, as the weak references resolve against it. They are gathered
    // before the first hook, and _live is checked again because an earlier hook may disable or
    // destroy a later behaviour.
    _paused = paused;
    auto list = _updateList;
    std::vector<Ref<Behaviour>> refs;
    refs.reserve(list.size());
    for (Behaviour* b : list)
        if (b) refs.emplace_back(b);
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->_live) b->OnApplicationPause(paused);
}

void World::Quit() {
    if (_quitRequested) return;
    // Set before the hooks, so a hook that calls Quit again does nothing.
    _quitRequested = true;
    std::vector<Ref<Behaviour>> refs;
    for (Behaviour* b : _updateList)
        if (b) refs.emplace_back(b);
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->_live) b->OnApplicationQuit();
}

// --- scenes ----------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its scene.
    _scenes[buildIndex] = {std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    // Checked at the request, so a bad index fails at the caller and not at the end of the frame.
    // Of several requests in one frame the last wins.
    if (!_scenes.contains(buildIndex))
        throw std::out_of_range("LoadScene: no scene at build index " + std::to_string(buildIndex));
    _pendingScene = buildIndex;
}

void World::ProcessSceneLoad() {
    if (_pendingScene < 0) return;
    int index = _pendingScene;
    // Cleared before loading, so a builder may request another scene for the next frame, and a
    // load that throws is not repeated.
    _pendingScene = -1;
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    auto it = _scenes.find(buildIndex);
    if (it == _scenes.end())
        throw std::out_of_range("LoadScene: no scene at build index " + std::to_string(buildIndex));
    CurrentScope current(this);

    std::vector<Ref<GameObject>> doomed;
    for (GameObject* root : _roots)
        if (root->_scene != -1) doomed.emplace_back(root);
    for (auto& r : doomed)
        if (GameObject* g = r.Get()) DestroyGameObjectNow(*g);
    // Set before the builder runs, because CreateGameObject stamps new objects with it.
    _activeScene = buildIndex;
    // Declared after the scope above and so destroyed before it: the new behaviours wake while
    // this world is still current.
    CreationBatch batch(*this);
    it->second.builder(*this);
}

std::string World::ActiveSceneName() const {
    auto it = _scenes.find(_activeScene);
    return it == _scenes.end() ? std::string{} : it->second.name;
}

Preferences& World::Prefs() {
    // Made on first use, which also creates the SaveStatus service if nothing has asked for it
    // yet.
    if (!_prefs) _prefs = std::make_unique<Preferences>(_options.dataFolder, &Get<SaveStatus>(), &StampClock());
    return *_prefs;
}

}  // namespace engine
