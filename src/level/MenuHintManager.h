#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// Sits on the hint offer panel: the game waits while the offer is open.
class MenuHintManager : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void OnClickBtn_Close();
};

}  // namespace velmora
