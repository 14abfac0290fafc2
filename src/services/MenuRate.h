#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The play screen's rate popup (the level clock's objRatePopup). While it is up the level
// holds: no jewel moves and the clock stands, and both come back when it is closed.
class MenuRate : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void OnClickBtnYes();
    void OnClickBtnClose();
    Seq IEClose();

    // The popup's layout: a panel with a text, yes and close buttons; built hidden.
    static MenuRate& Build(GameObject* canvas);
};

}  // namespace velmora
