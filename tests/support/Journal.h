// Journal: the lines a test's recorders write as things happen, in order, to compare whole.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

using Journal = std::vector<std::string>;

}  // namespace testing_support
