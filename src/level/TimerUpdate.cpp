/*
 * Registers itself as the current clock driver and passes each frame to the level's Timer while
 * ticking is allowed.
 */
#include "level/TimerUpdate.h"

#include "level/Timer.h"

namespace velmora {

void TimerUpdate::Awake() {
    Instance = this;
    ClockTick::current = this;
}

void TimerUpdate::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (ClockTick::current == this) ClockTick::current = nullptr;
}

void TimerUpdate::Update() {
    if (bIsAllowUpdateTick && Timer::timer) Timer::timer->Tick();
}

}  // namespace velmora
