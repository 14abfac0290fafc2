#pragma once

namespace velmora {

// What every promotion button does besides its own job.
class PromoUi {
  public:
    static void ClickSound();
    static void QuitApp();
    // Points the home screen's more-games and promoted-game hooks at the panels' single
    // instances (a hook with no panel to reach keeps its log line).
    static void ConnectHooks();
};

}  // namespace velmora
