#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

class NoMoreMoveController;

// The refill driver: a countdown restarted by every removal, then gravity and new jewels.
// Switched on and off through `enabled`; it counts down only while on.
class SpawnController : public Behaviour {
  public:
    float DELAY = 0.0f;
    NoMoreMoveController* scriptNoMoreMoveC = nullptr;

    void Update() override;
    Seq DropAndSpawn();
    void Drop();
    void Spawn();
    Seq IEEnableCheckNoMoreMove();
    // Empty cells a refill would fill now: a refill that fired while play was held let the
    // jewels fall but made no new ones.
    bool GapsLeft() const;
    // Play came back: the gaps such a refill left get the refill they wait for, unless one
    // is already counting down.
    void RefillGapsLeft();
    // Places the star when it is due.
    void ShowStar();
    // Turns one plain jewel into a lightning jewel when a bonus is due (nothing calls it).
    void BonusPower();
};

}  // namespace velmora
