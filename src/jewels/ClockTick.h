#pragma once

namespace velmora {

// The level clock's tick as the suspension of play sees it: a claim stops it, the last one
// gone starts it again. TimerUpdate (level/) is the one; it sits above the jewels, so
// PauseProtocol reaches it through this.
class ClockTick {
  public:
    static inline ClockTick* current = nullptr;  // the awake TimerUpdate, or none

    virtual ~ClockTick() = default;

    virtual void enableUpdateTick() = 0;
    virtual void disableUpdateTick() = 0;
};

}  // namespace velmora
