// The steps of an atomic write by name, for the names of the tests that fail each one.
#pragma once
#include <string>

#include "engine/io/FileIO.h"

namespace testing_support {

inline std::string StepName(engine::WriteStep step) {
    switch (step) {
        case engine::WriteStep::Open:
            return "Open";
        case engine::WriteStep::Write:
            return "Write";
        case engine::WriteStep::Flush:
            return "Flush";
        case engine::WriteStep::Rename:
            return "Rename";
    }
    return "Unknown";
}

}  // namespace testing_support
