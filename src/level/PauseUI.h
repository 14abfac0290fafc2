#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The pause panel. Its buttons call the Timer (resume, restart, home, music); the panel
// itself only moves the banner out of the way while it is open.
class PauseUI : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velmora
