#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

class UiText;

// The lose panel: the score of the game, and in classic mode the best classic score, which
// counts every finished classic level as 5000.
class LoseUI : public Behaviour {
  public:
    UiText* Score = nullptr;
    UiText* Best = nullptr;
    int playerScore = 0;

    void OnEnable() override;

  private:
    void FirstShow();
    bool shown_ = false;
};

}  // namespace velmora
