#pragma once
#include <functional>

#include "platform/core/Object.h"

namespace velmora {

// Suspension of play as a set of claims. Every panel that holds the level (pause, help,
// hints, rate, revive, tip card) takes its own claim when it opens and gives back only that
// one when it closes; play comes back when the last claim is gone, whoever opened first.
// The reshuffle and the revive's refill hold only the clock.
//
// A claim of the play holds three things: the state is PAUSE, the clock stands and no jewel
// may be moved. A claim of the clock holds the clock alone. Claims die with their owner, so
// a claim never outlives its scene.
class PauseProtocol {
  public:
    // `back` is what the back key does while this claim is the topmost one with an action.
    static void Suspend(const Object* owner, std::function<void()> back = {}, int tag = 0);
    static void HoldClock(const Object* owner, int tag = 0);
    // Gives back the owner's claim (of that tag); a claim never taken changes nothing.
    static void Release(const Object* owner, int tag = 0);

    static bool Holds(const Object* owner, int tag = 0);
    static bool PlaySuspended();  // some claim holds the play
    static bool ClockHeld();      // some claim holds the clock (every claim does)

    // The back key: runs the topmost claim's back action. False when no claim has one.
    static bool Back();

    // Drops every claim (the scene that held them is gone).
    static void Clear();
};

}  // namespace velmora
