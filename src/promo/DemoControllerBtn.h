#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// Two buttons of a test layout that open the promotion panels directly.
class DemoControllerBtn : public Behaviour {
  public:
    void OnClick_BtnMoreGame();
    void OnClick_BtnAdsGame();
};

}  // namespace velmora
