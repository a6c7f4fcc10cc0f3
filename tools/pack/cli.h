#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zorbrix::pack {

// The zorbrix-pack command line: build, list, extract, dump, unpack. Returns the exit status
// (0 done, 1 errors in the content or archive, 2 wrong usage).
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorbrix::pack
