// DebugController: the on-screen level timer. It shows how long the current level has
// been played, as minutes and seconds of real time (slowed-down play counts in full),
// and freezes in red when the level ends.
// Depends on: ListeningBehaviour, EventManager, engine/text (TextLabel).
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"
#include "game/frame/ListeningBehaviour.h"

namespace engine {
class TextLabel;
}

namespace game {

class DebugController : public ListeningBehaviour {
public:
    void StartTimer();
    void StopTimer();

    // "mm:ss" of a span rounded to the nearest millisecond; hours are not shown.
    static std::string FormatElapsed(double seconds);

    static void Describe(engine::TypeBuilder<DebugController>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void Update() override;

private:
    void OnLevelStart() { StartTimer(); }
    void OnLevelSuccess() { StopTimer(); }
    void OnLevelFail() { StopTimer(); }
    engine::TextLabel& TimerText() const;
    // Of a span rounded to the nearest millisecond, as FormatElapsed shows it.
    static std::int64_t WholeSeconds(double seconds);

    engine::Ref<engine::TextLabel> _timerText;
    // The timer's colour while it runs and once it stopped; authored quiet.
    engine::Color _runningColor{1, 1, 1, 1};
    engine::Color _stoppedColor{1, 0, 0, 1};
    float _levelStartTime = 0;
    bool _shouldUpdateTime = false;
    // The text shown changes once a second: it is made only then.
    std::int64_t _timerLineSeconds = -1;
    std::string _timerLine;
};

}  // namespace game
