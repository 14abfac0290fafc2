#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

// The tip card: one random tip, offered only once the player has won a level in this run
// (a first-time player gets the help pages instead).
class TipsManager : public Behaviour {
  public:
    std::vector<GameObject*> arrImgTips;   // each tip's picture
    std::vector<GameObject*> arrTextTips;  // each tip's text, same index

    void OnEnable() override;
    void OnDisable() override;
    void ShowTips(int iIndex);

  private:
    bool opened_ = false;
};

}  // namespace velmora
