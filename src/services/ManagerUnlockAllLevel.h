#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"
#include "platform/services/VideoNetwork.h"

namespace velmora {

// Two menus behind one object: open every level of the map for one rewarded video of the
// second video network, and a reset that wipes everything the game has stored. Each menu
// is a request panel (asking to go ahead) followed by a result panel.
class ManagerUnlockAllLevel : public Behaviour {
  public:
    static constexpr const char* kPlacement = "rewardedVideo";

    GameObject* objRequest_MenuUnlock = nullptr;
    GameObject* objResult_MenuUnlock = nullptr;
    GameObject* objRequest_MenuRestone = nullptr;
    GameObject* objResult_MenuRestone = nullptr;
    UiText* txUnlockContain = nullptr;
    UiButton* BtnUnlock = nullptr;

    std::string strUnlock_OK = "UNLOCK OK!";
    std::string strUnlock_Skip = "The Video was skipped! Unlock false";
    std::string strUnlock_False = "Error! Video not available.\nPlease, try again";
    std::string strUnlock_NotSaved = "Levels opened for now,\nbut progress could not be saved";

    void Start() override;

    void OnClickButton_ShowMenuUnlockAll();
    void OnClickButton_OKUnlockAll();
    void OnClickButton_ShowMenuRestone();
    void OnClickButton_OKRestone();
    void OnClickButton_CloseMenu(GameObject* objMenu);

    void ShowVexaAdsToUnlock();
    void HandleShowResult1(VideoResult result);
    void Unlock_Successful();
    void Unlock_Skipped();
    void Unlock_False();

    // The two buttons and four panels, laid out for a 480 x 800 canvas: the buttons sit at
    // `buttonsAt`, the panels cover the screen. Built inside the caller's awake batch.
    static ManagerUnlockAllLevel& Build(GameObject* canvas, Vec2 buttonsAt);

  private:
    void ShowUnlockResult(const std::string& text);
};

}  // namespace velmora
