#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The revive panel: shown once per level when the clock runs out. While it is up the game
// is paused and the engine's time stands still; a watched rewarded video buys 135 more
// seconds, declining loses the level at the next clock step.
class MenuReviveManager : public Behaviour {
  public:
    static constexpr int REVIVE_FRAMES = 135;  // one second of clock per frame

    void OnEnable() override;
    void OnDisable() override;

    void OnClickBtn_Revive();
    void OnClickBtn_No();
    void OnClickBtn_Close();

    // The play controller's side of the revive: the video call and its two outcomes.
    void ShowRewardBasedAd();
    void successRevive();
    void failseRevive();
    // Runs on the level's Timer, since this panel is hidden while the clock refills.
    static Seq IETimeIncRevive();

  private:
    void Decline();
    bool videoPending_ = false;  // a rewarded video for this offer is on screen
};

}  // namespace velmora
