#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

class UiText;

// The win panel: the final score, what the time left was worth, the best score, the stars
// earned shown one by one, and the save that opens the next level.
class WinUI : public Behaviour {
  public:
    static constexpr int TWO_STARS = 60000;
    static constexpr int THREE_STARS = 80000;
    static constexpr float STAR_DELAY = 0.7f;

    std::vector<GameObject*> Stargold;  // one gold star image per star, hidden at first
    UiText* Score = nullptr;
    UiText* TimeBonus = nullptr;
    UiText* Best = nullptr;
    int playerScore = 0;
    int star = 0;

    void OnEnable() override;

    static int StarsFor(int score);
    Seq StarAnimation(int star);
    void SaveData();

  private:
    void FirstShow();
    bool shown_ = false;
};

}  // namespace velmora
