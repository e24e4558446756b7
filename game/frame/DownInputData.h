// DownInputData: what DownInputEvent tells about a finger that went down.
#pragma once

struct DownInputData {
    // The finger is over a screen control.
    bool IsOverGUI = false;
};
