// DownInputData: what DownInputEvent tells about a finger that went down.
#pragma once

namespace game {

struct DownInputData {
    // The finger is over a screen control.
    bool IsOverGUI = false;
};

}  // namespace game
