#pragma once
#include <filesystem>

#include "platform/core/Behaviour.h"

namespace velmora {

// The buttons of the home and info screens.
class TarvelBtnInfoScene : public Behaviour {
  public:
    static constexpr float fTime = 0.4f;  // the help panel's closing time

    void OnClickOpenInfo_HomeScene();
    void OnClickButtonBack_InfoScene();
    void OnClickRateHomeScene();
    void OnClickRateWIN_LOSE_PAUSE();
    void OnClickButton_MoreGame();
    void OnClickButton_AdsGame();
    // The help panel freezes game time while it is open.
    void OnClickButton_OpenHelp(GameObject* objMenuHelp);
    void OnClickButton_CloseHelp(GameObject* objMenu);
    void OnClickBtn_ActiveObj(GameObject* obj);
    Seq IEDeactiveObj(Handle<GameObject> obj, float time);

    // Developer tool: writes the first iNum map buttons' positions as source lines
    // ("mappos[i] = {x, y};") to `file`. False when there is nothing to write or it
    // cannot be written.
    static bool ShowMapsLevelPos(int iNum, const std::filesystem::path& file);

    static std::string StorePage();  // the app's page in the store
};

}  // namespace velmora
