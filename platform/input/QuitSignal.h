// QuitSignal: Ctrl+C (SIGINT) and SIGTERM set a flag and do nothing else, since a signal
// handler may not save games or touch SDL; the frame loop reads the flag and quits
// through the game's own quit path.
#pragma once

namespace platform::QuitSignal {

void Install();
bool Raised();
// Forgets a raised signal (tests).
void Clear();

}  // namespace platform::QuitSignal
