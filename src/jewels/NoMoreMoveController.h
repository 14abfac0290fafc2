#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// Once the board has settled after a refill, makes sure a move is left: arcade mode
// reshuffles, classic mode loses. Switched on and off through `enabled`.
class NoMoreMoveController : public Behaviour {
  public:
    float DELAY = 0.0f;

    void Update() override;
    Seq checkNomoremove();
    Seq ReSpawnGrib();
};

}  // namespace velmora
