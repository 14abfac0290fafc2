#pragma once
#include "jewels/ClockTick.h"
#include "platform/core/Behaviour.h"

namespace velmora {

// Calls Timer::Tick once per frame while it is switched on (`enabled`) and its own tick
// switch is set. Two switches, because the loss turns the driver off for good while pauses,
// the win and the reshuffle only hold the tick. PauseProtocol reaches it as ClockTick.
class TimerUpdate final : public Behaviour, public ClockTick {
  public:
    static inline TimerUpdate* Instance = nullptr;
    bool bIsAllowUpdateTick = true;

    // Off until the board is ready: the play controller switches it on through
    // Timer::TimeTick.
    TimerUpdate() { enabled = false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void enableUpdateTick() override { bIsAllowUpdateTick = true; }
    void disableUpdateTick() override { bIsAllowUpdateTick = false; }
};

}  // namespace velmora
