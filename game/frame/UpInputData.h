// UpInputData: what UpInputEvent tells about a finger that went up.
#pragma once

namespace game {

struct UpInputData {
    // The finger is over a screen control.
    bool IsOverGUI = false;
    // The finger's id (engine::Finger::Index).
    int FingerId = 0;
};

}  // namespace game
