// A fixture that runs `windcharge simulate` in the test's process and keeps what it printed,
// with a fresh folder for the reports it writes.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/SimulateCommand.h"
#include "support/TempFolder.h"

namespace simulate_test {

class SimulateRun : public testing::Test {
protected:
    // The exit status; `out` and `err` hold what it printed.
    int Simulate(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int code = app::RunSimulate(args, o, e, false);
        out = o.str();
        err = e.str();
        return code;
    }
    std::string Out(const std::string& name) const { return (output.Path() / name).string(); }

    testing_support::TempFolder output;
    std::string out, err;
};

}  // namespace simulate_test
