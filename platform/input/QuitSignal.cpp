/*
 * Keeps one process-wide flag, set by the handler and polled through Raised.
 */
#include "platform/input/QuitSignal.h"

#include <csignal>

namespace platform::QuitSignal {
namespace {

// This type can be written whole inside a handler; volatile forces a fresh read.
volatile std::sig_atomic_t gRaised = 0;

extern "C" void OnSignal(int) { gRaised = 1; }

}  // namespace

void Install() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool Raised() { return gRaised != 0; }

void Clear() { gRaised = 0; }

}  // namespace platform::QuitSignal
