// QualityChooser: the render quality a window plays at. The `Quality` preference (0 low,
// 1 high; the settings screen writes it) decides when it is set, read every frame so a
// change shows at once. Without it the game starts at high and times its first frames:
// while the median draw of a sample is slower than a frame at 60 Hz it steps down, from
// high with multisampled edges to high with the post-process pass, to low, then to low
// at three quarters and at half of the window's pixels, and settles on the first that
// keeps up (or, when none does, on the fastest it timed).
#pragma once
#include <vector>

#include "platform/render/RenderQuality.h"

namespace engine {
class Preferences;
}

namespace app {

class QualityChooser {
public:
    static constexpr const char* kPreference = "Quality";
    static constexpr double kFrameBudgetMs = 1000.0 / 60;
    static constexpr int kWarmFrames = 10;    // not timed: shaders and caches settle
    static constexpr int kSampleFrames = 20;  // timed per step

    // The quality for the next frame.
    platform::RenderQuality Next(const engine::Preferences& preferences);
    // The draw time of the frame drawn at the quality Next gave (waited for).
    void Record(double drawMs);
    // True while frames are still being timed (the caller then waits for each draw).
    bool Measuring(const engine::Preferences& preferences) const;

    // The steps tried, best first.
    static std::vector<platform::RenderQuality> Steps();

private:
    std::size_t _step = 0;
    std::size_t _best = 0;
    double _bestMs = 1e300;
    int _frames = 0;
    std::vector<double> _samples;
    bool _settled = false;
};

}  // namespace app
