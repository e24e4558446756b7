// ShakeCameraData: how ShakeCameraEvent asks the gameplay camera to shake.
#pragma once

namespace game {

struct ShakeCameraData {
    // Noise amplitude while the camera shakes.
    float Intensity = 0;
    // Duration of the shake in seconds of real time.
    float Time = 0;
};

}  // namespace game
