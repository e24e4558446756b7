// World: one running game. It owns the scene objects and components, the clocks,
// the shared random generator, the routines, the scenes and the services that
// later layers add (physics, tweens, ...), and it runs the frame:
//
//   1 time advances              6 Update
//   2 Start of new behaviours    7 routines whose wait is over
//   3 main-thread posts          8 Tweens phase, then the Animation phase
//   4 Input phase (fingers)      9 LateUpdate
//   5 Physics phase (triggers)  10 Render phase
//                               11 end-of-frame destruction, then a pending scene load
//
// A world is current on its thread while it exists; weak references resolve
// against the current world. One world per thread at a time.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Preferences;
class DataFolder;

enum class FramePhase { Input, Physics, Tweens, Animation, Render };

struct WorldOptions {
    std::uint64_t seed = 1;
    // Where preferences and saves live; empty keeps preferences in memory only.
    std::filesystem::path dataFolder;
    // Borrowed; null uses the system clock.
    const WallClock* wallClock = nullptr;
    // Dates the copies of damaged files the world sets aside, saves and preferences alike.
    // Borrowed; null uses the system clock, whatever the game's wall clock is.
    const WallClock* stampClock = nullptr;
};

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- objects -----------------------------------------------------------
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Takes effect at the end of the frame (step 11).
    void Destroy(Object& object);
    // Takes effect now; for teardown and tools.
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(GameObject& object);
    Object* Resolve(ObjectId id) const { return _objects.Resolve(id); }
    std::size_t LiveObjectCount() const { return _objects.LiveCount(); }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    // Depth first over every scene object, roots in creation order.
    void ForEachGameObject(const std::function<void(GameObject&)>& visit) const;
    GameObject* FindGameObject(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // While a batch is open, new behaviours wait for their Awake and OnEnable until
    // the batch closes, so a loader can set every field of a hierarchy first.
    class CreationBatch {
    public:
        explicit CreationBatch(World& world);
        // Wakes the batch's behaviours; an exception from their Awake or OnEnable leaves
        // here (after every behaviour had its turn).
        ~CreationBatch() noexcept(false);
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        World& _world;
        int _uncaught;
    };

    // --- frames ------------------------------------------------------------
    // One frame with a manual clock: every clock moves by `dt` real seconds.
    void Tick(double dt);
    // One frame with the given real-time reading (live play).
    void FrameAt(double realtimeSeconds);
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    RoutineScheduler& Routines() { return _routines; }
    // Runs `task` on the main thread at the next frame (after step 2).
    void Post(std::function<void()> task);
    int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(int token);

    // --- application -------------------------------------------------------
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return _paused; }
    // Delivers OnApplicationQuit; the owner then destroys the world.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // --- scenes ------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Single mode, at the end of the current frame: every object that does not
    // survive loads is destroyed, then the scene is built.
    void LoadScene(int buildIndex);
    void LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return _activeScene; }
    std::string ActiveSceneName() const;

    // --- services ----------------------------------------------------------
    // A service is made on first use with `T(World&)` and lives as long as the world.
    template <class T>
    T& Get();
    template <class T>
    T* TryGet() const;

    Preferences& Prefs();
    const std::filesystem::path& DataFolderPath() const { return _options.dataFolder; }
    const WallClock& GetWallClock() const { return *_wallClock; }
    const WallClock& StampClock() const { return _options.stampClock ? *_options.stampClock : _systemClock; }

    // --- used by GameObject, Transform and Behaviour -----------------------
    void AttachComponent(GameObject& owner, std::unique_ptr<Component> component);
    void SetActiveInternal(GameObject& object, bool active);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
    void SetUpdatesAsleep(Behaviour& behaviour, bool asleep);
    void ReparentInternal(Transform& child, Transform* parent);
    void NoteMovedWatched(Transform& transform) { _movedWatched.push_back(&transform); }
    // By address only: the transform may be gone already (its object being deleted).
    void ForgetMovedWatched(const Transform* transform) { std::erase(_movedWatched, transform); }
    // Hands over the watched transforms (Transform::AddPlacementWatch) whose placement
    // changed since the last call, each once, and starts a new list. One service reads it.
    void TakeMovedWatched(std::vector<Transform*>& into);

private:
    // The behaviour a component is, or null; cheaper than a dynamic_cast on hot paths.
    static Behaviour* AsBehaviour(Component* c);
    void RunFrame(double unscaledDt, double realtime);
    void RunStarts();
    void RunPosts();
    void RunPhase(FramePhase phase);
    void RunUpdates(bool late);
    void ProcessDestroyQueue();
    void ProcessSceneLoad();
    void CompactUpdateList();
    void ListCalls();
    void JoinUpdateList(Behaviour& b);
    void LeaveUpdateList(Behaviour& b);

    void Wake(Behaviour& b);
    void Refresh(Behaviour& b);
    void UpdateHierarchyActive(GameObject& object);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyAll();
    void SetSceneRecursive(GameObject& object, int scene);

    WorldOptions _options;
    SystemWallClock _systemClock;
    const WallClock* _wallClock;
    World* _previous;
    ObjectTable _objects;
    std::vector<GameObject*> _roots;
    std::vector<Transform*> _movedWatched;
    Time _time;
    Random _random;
    RoutineScheduler _routines{_time};

    std::vector<Behaviour*> _updateList;
    // Beside each entry of _updateList: why the per-frame pass skips it.
    enum UpdateSkip : std::uint8_t {
        kHole = 1,
        kWaitsForStart = 2,
        kNoUpdate = 4,
        kNoLateUpdate = 8,
        kUpdatesAsleep = 16
    };
    std::vector<std::uint8_t> _updateSkips;
    std::size_t _updateHoles = 0;
    // The behaviours each pass calls, with their places in _updateList (in that order),
    // listed again when one joins, leaves, starts or turns out to leave a hook to the base:
    // a frame walks only what it calls, in one dense list, not every behaviour in the world.
    // One that leaves while a pass runs (or, for Update, falls asleep) has its entry cleared.
    struct Call {
        Behaviour* behaviour;
        std::uint32_t index;
    };
    std::vector<Call> _updateCalls;
    std::vector<Call> _lateUpdateCalls;
    bool _callsStale = true;
    // The list of the pass that is running, null outside the passes.
    std::vector<Call>* _runningCalls = nullptr;
    // Where the Update pass is in _updateCalls (-1 outside it), so a behaviour woken during
    // it can still be called in it.
    std::ptrdiff_t _updateCursor = -1;
    // The entry of the behaviour at `index` of _updateList in a pass's list, or null.
    static Call* FindCall(std::vector<Call>& calls, std::uint32_t index);
    std::vector<Ref<Behaviour>> _startQueue;
    std::vector<Ref<Behaviour>> _startWork;
    std::vector<ObjectId> _destroyQueue;
    std::vector<std::function<void()>> _posts;
    struct PhaseHandler {
        int token;
        FramePhase phase;
        // On the heap, so a running handler stays put while it adds handlers (which moves
        // the list); one removed while a phase runs is only marked, and goes after it.
        std::unique_ptr<const std::function<void()>> fn;
        bool removed = false;
    };
    std::vector<PhaseHandler> _phaseHandlers;
    int _phasesRunning = 0;
    bool _phaseRemovals = false;
    int _nextPhaseToken = 1;

    int _batchDepth = 0;
    std::vector<Ref<Behaviour>> _pendingWake;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> _scenes;
    int _activeScene = 0;
    int _pendingScene = -1;
    bool _paused = false;
    bool _quitRequested = false;
    double _manualRealtime = 0;

    // In order of creation (destroyed in reverse), and found by type id.
    std::vector<std::pair<TypeId, std::unique_ptr<void, void (*)(void*)>>> _services;
    std::vector<void*> _serviceById;
    std::unique_ptr<Preferences> _prefs;
};

template <class T>
T& World::Get() {
    if (T* existing = TryGet<T>()) return *existing;
    T* made = new T(*this);
    const TypeId id = TypeIdOf<T>();
    _services.emplace_back(id,
                           std::unique_ptr<void, void (*)(void*)>(made, [](void* p) { delete static_cast<T*>(p); }));
    if (id >= _serviceById.size()) _serviceById.resize(id + 1, nullptr);
    _serviceById[id] = made;
    return *made;
}

template <class T>
T* World::TryGet() const {
    const TypeId id = TypeIdOf<T>();
    return id < _serviceById.size() ? static_cast<T*>(_serviceById[id]) : nullptr;
}

template <class T>
T* World::FindObjectOfType() const {
    T* found = nullptr;
    ForEachGameObject([&](GameObject& g) {
        if (!found && g.ActiveInHierarchy()) found = g.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachGameObject([&](GameObject& g) {
        for (T* c : g.GetComponents<T>()) out.push_back(c);
    });
    return out;
}

}  // namespace engine
