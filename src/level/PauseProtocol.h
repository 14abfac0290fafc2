#pragma once

namespace velmora {

// How a panel holds the level while it is open: the state goes to PAUSE, the clock holds
// and no jewel may be moved; closing gives all three back. The pause panel itself goes
// through Timer::Pause/Resume instead, and the revive panel freezes time altogether.
struct PauseProtocol {
    static void Suspend();
    static void Release();
};

}  // namespace velmora
