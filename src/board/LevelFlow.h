#pragma once
#include "platform/core/Object.h"

namespace velmora {

// The level's clock and its end as the round below it sees them: the board, the jewels and
// the match play start the clock, feed the score bar and end the level. Timer (level/) is
// the one; it sits above them, so they reach it through this.
class LevelFlow {
  public:
    static inline LevelFlow* current = nullptr;  // the awake Timer, or none

    static constexpr float MAX_TIME = 270.0f;  // every level's clock and every cap on it
    static constexpr int ClassicBaseScore = 5000;

    float GameTime = MAX_TIME;
    GameObject* NoSelect = nullptr;
    GameObject* Nomove = nullptr;

    virtual ~LevelFlow() = default;

    virtual void TimeTick(bool b) = 0;
    virtual void ScoreBarProcess(int score) = 0;
    virtual void ClassicLvUp() = 0;
    // The back key in the level: the topmost panel's own way out, else the pause panel.
    virtual void Back() = 0;
    virtual void Win() = 0;
    virtual void Lost() = 0;
    virtual void NextLevel_PlayScene() = 0;
    // The win sequence has begun: from then on nothing restarts the clock, offers a revive
    // or loses the level.
    virtual bool IsWinning() const = 0;
};

}  // namespace velmora
