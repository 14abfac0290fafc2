#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace velmora {

// Work handed from other threads (web answers, service callbacks) to the game's main
// thread. The frame loop runs everything posted so far at the start of each frame,
// before input, so game code never sees a second thread.
class MainThread {
  public:
    static void Post(std::function<void()> fn);
    static int Pump();   // runs what was posted before the call; returns how many ran
    static bool Idle();  // nothing waiting

  private:
    static std::mutex mutex_;
    static std::vector<std::function<void()>> queue_;
};

}  // namespace velmora
