/*
 * Chooses the render quality frame by frame. Next hands out the level saved in the preferences or,
 * without one, the current entry of Steps. Record takes back the draw time of that frame, and a
 * full sample either settles the choice or moves to the next entry.
 */
#include "app/QualityChooser.h"

#include <algorithm>

#include "engine/io/Preferences.h"

namespace app {

std::vector<platform::RenderQuality> QualityChooser::Steps() {
    platform::RenderQuality high = platform::RenderQuality::High();
    platform::RenderQuality highPost = high;
    highPost.samples = 1;
    platform::RenderQuality low = platform::RenderQuality::Low();
    platform::RenderQuality lowThreeQuarters = low;
    lowThreeQuarters.resolutionScale = 0.75f;
    platform::RenderQuality lowHalf = low;
    lowHalf.resolutionScale = 0.5f;
    return {high, highPost, low, lowThreeQuarters, lowHalf};
}

bool QualityChooser::Measuring(const engine::Preferences& preferences) const {
    return !_settled && !preferences.HasKey(kPreference);
}

platform::RenderQuality QualityChooser::Next(const engine::Preferences& preferences) {
    if (preferences.HasKey(kPreference)) return platform::RenderQuality::FromLevel(preferences.GetInt(kPreference, 1));
    return Steps()[_step];
}

void QualityChooser::Record(double drawMs) {
    if (_settled) return;
    if (++_frames <= kWarmFrames) return;
    _samples.push_back(drawMs);
    if (static_cast<int>(_samples.size()) < kSampleFrames) return;
    // Ten warm frames and twenty timed ones make a sample. Only the element at index 10 is put in
    // its sorted place, so a single slow frame hardly moves the result.
    std::nth_element(_samples.begin(), _samples.begin() + kSampleFrames / 2, _samples.end());
    double median = _samples[kSampleFrames / 2];
    _samples.clear();
    _frames = 0;
    // A tie keeps the earlier step, which is the better picture.
    if (median < _bestMs) {
        _bestMs = median;
        _best = _step;
    }
    if (median <= kFrameBudgetMs) {
        _settled = true;
    } else if (_step + 1 >= Steps().size()) {
        _step = _best;  // none keeps up: the fastest there was (a smaller scene is not always faster)
        _settled = true;
    } else {
        ++_step;
    }
}

}  // namespace app
