#pragma once
#include <string>
#include <vector>

namespace velmora {

// Starting helper programs (the browser opener, the desktop notifier) directly with
// posix_spawn: each argument reaches the program as it is, and no shell ever reads it.
class Spawn {
  public:
    // Starts argv[0] (by the absolute path Find gives) and does not wait for it; a background
    // thread reaps it when it ends. False (with a log line) when it could not be started.
    static bool Detached(const std::vector<std::string>& argv);
    // Whether an executable of this name is on PATH.
    static bool OnPath(const std::string& program);
    // Its absolute path, from PATH's absolute entries only; empty when it is not there.
    static std::string Find(const std::string& program);
};

}  // namespace velmora
