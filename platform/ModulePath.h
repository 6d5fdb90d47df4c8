#pragma once
// Where the running program lives: the library finds its data folder beside
// the host executable, not beside itself.

#include <string>

namespace platform {

// The full path of the executable of the current process (/proc/self/exe),
// or an empty string when it cannot be read.
std::string ExecutablePath();

// The folder of a path, cut before its last '/' (the separator dropped);
// empty when the path holds no '/'.
std::string FolderOf(const std::string& path);

}  // namespace platform
