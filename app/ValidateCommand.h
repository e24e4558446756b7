// windcharge validate [DIR]: checks a content folder (the embedded content without DIR)
// and prints every problem as FILE:POINTER: message, FILE relative to where the command
// runs. Exit status: 0 clean, 1 when there is any problem, 2 for a usage error or a
// folder that is not there.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "validate".
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
