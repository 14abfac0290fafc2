#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

class Animator;

// The red-glass flash over the screen. It switches its animator off when its clip has
// played, so the flash ends by itself.
class glass : public Behaviour {
  public:
    Animator* amin = nullptr;

    void Awake() override;
    void LateUpdate() override;
    void DisableAnimator();
};

}  // namespace velmora
