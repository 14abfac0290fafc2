#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// Calls Timer::Tick once per frame while it is switched on (`enabled`) and its own tick
// switch is set. Two switches, because the loss turns the driver off for good while pauses,
// the win and the reshuffle only hold the tick.
class TimerUpdate : public Behaviour {
  public:
    static inline TimerUpdate* Instance = nullptr;
    bool bIsAllowUpdateTick = true;

    // Off until the board is ready: the play controller switches it on through
    // Timer::TimeTick.
    TimerUpdate() { enabled = false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void enableUpdateTick() { bIsAllowUpdateTick = true; }
    void disableUpdateTick() { bIsAllowUpdateTick = false; }
};

}  // namespace velmora
