// Fingers: the world's touch-input service (world.Get<Fingers>()). In the Input phase
// of each frame it takes what the feed received and reports every finger, one after
// the other in the order they went down: its down (in the frame it touched), its
// update (in every frame it is down, the frames of its down and its up included), its
// up (in the frame it lifted). All reports of one finger come before the next finger's.
//
// Densities: a finger's scaled distance is its pixel distance times the reference
// density divided by the screen's density, or times 1 while the screen reports none
// (0). The reference density defaults to kDefaultReferenceDensity, 200 dots per inch:
// thresholds are then in pixels of a 200-dpi screen.
//
// The over-GUI flag comes from a hit test the UI layer sets; without one it is false.
// Depends on engine/core (the Input phase, the log).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/TouchFeed.h"

namespace engine {

class World;

class Fingers {
public:
    using Handler = std::function<void(const Finger&)>;
    using HitTest = std::function<bool(glm::vec2 screenPosition)>;
    static constexpr float kDefaultReferenceDensity = 200;

    explicit Fingers(World& world);
    ~Fingers();
    Fingers(const Fingers&) = delete;
    Fingers& operator=(const Fingers&) = delete;

    TouchFeed& Feed() { return _feed; }

    // Each returns a token for RemoveListener. Handlers run in the order they were added.
    // One removed during a report is not called again; one added joins after that report.
    int AddDownListener(Handler handler) { return Add(Kind::Down, std::move(handler)); }
    int AddUpdateListener(Handler handler) { return Add(Kind::Update, std::move(handler)); }
    int AddUpListener(Handler handler) { return Add(Kind::Up, std::move(handler)); }
    void RemoveListener(int token);

    void SetUiHitTest(HitTest hitTest) { _hitTest = std::move(hitTest); }

    float ReferenceDensity() const { return _referenceDensity; }
    // Throws std::invalid_argument unless positive and finite.
    void SetReferenceDensity(float dotsPerInch);
    float ScreenDensity() const { return _screenDensity; }
    // 0 when the screen reports no density; throws std::invalid_argument when negative.
    void SetScreenDensity(float dotsPerInch);
    float DensityFactor() const { return _screenDensity > 0 ? _referenceDensity / _screenDensity : 1.0f; }

    // The fingers down now, in the order they went down.
    std::vector<const Finger*> ActiveFingers() const;

    // The Input phase: turns the feed into reports.
    void Update();

private:
    enum class Kind { Down, Update, Up };
    struct Listener {
        int token;
        Kind kind;
        Handler handler;
    };

    int Add(Kind kind, Handler handler);
    void Apply(const TouchEvent& event);
    Finger* Touching(int id);
    void Report(Kind kind, const Finger& finger);

    World& _world;
    int _phaseToken = 0;
    TouchFeed _feed;
    std::vector<TouchEvent> _events;
    std::vector<std::unique_ptr<Finger>> _fingers;
    std::vector<Listener> _listeners;
    std::vector<Listener> _joining;  // added during a report
    bool _reporting = false;
    int _nextToken = 1;
    HitTest _hitTest;
    float _referenceDensity = kDefaultReferenceDensity;
    float _screenDensity = 0;
};

}  // namespace engine
