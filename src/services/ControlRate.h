#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The world map's rate popup. Three seconds after the map starts the map asks MapRule
// whether to show it; it is not limited by how often the player has said yes.
class ControlRate : public Behaviour {
  public:
    // The map rule: allowed by remote configuration, and the number of play-screen starts in
    // this run a whole multiple of the interval (0 never matches). Model 1 shows once per run
    // and marks it; any other model shows at every match.
    static bool MapRule();
    // MapRule, then shows the current map's popup when it holds.
    static void ShowMapRate();

    void OnClickBtnYes();
    void Close();
    Seq IEClose();

    // The popup's layout: a panel with a text, yes and close buttons; built hidden.
    static ControlRate& Build(GameObject* canvas);
};

}  // namespace velmora
