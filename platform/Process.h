#pragma once
// Starting another program and waiting for it. The program and its
// arguments go over as an argument vector, never through a shell, so no
// path can be read as a command or need quoting.

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (a path; PATH is not searched) with argv as its arguments,
// in this process's environment and current folder, and waits until it
// ends, however long that takes. False when it could not be started (an
// empty vector, a missing or non-executable program); its exit status is
// not looked at.
bool RunAndWait(const std::vector<std::string>& argv);

}  // namespace platform
