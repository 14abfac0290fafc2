/*
 * Handles the button presses of the home and info screens: most play the click and then load a
 * scene or call a services hook. The help panel's pair also stops and restarts game time, and
 * closing it hands the panel to a sequence that hides it after a delay. ShowMapsLevelPos stands
 * apart and reads the map buttons from DataLoader.
 */
#include "progress/TarvelBtnInfoScene.h"

#include <cstdio>
#include <fstream>

#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Animation.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/System.h"
#include "progress/DataLoader.h"
#include "progress/ServicesHooks.h"

namespace velmora {

namespace {
void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
}  // namespace

std::string TarvelBtnInfoScene::StorePage() {
    return StorePageUrl(PlatformSettings::Current().packageId);
}

void TarvelBtnInfoScene::OnClickOpenInfo_HomeScene() {
    ClickSound();
    Engine::Get().LoadScene("InfoScene");
}

void TarvelBtnInfoScene::OnClickButtonBack_InfoScene() {
    ClickSound();
    Engine::Get().LoadScene("HomeScene");
}

void TarvelBtnInfoScene::OnClickRateHomeScene() {
    ClickSound();
    ServicesHooks::Get().OpenUrl(StorePage());
}

void TarvelBtnInfoScene::OnClickRateWIN_LOSE_PAUSE() {
    ClickSound();
    ServicesHooks::Get().OpenUrl(StorePage());
}

void TarvelBtnInfoScene::OnClickButton_MoreGame() {
    ClickSound();
    ServicesHooks::Get().OpenMoreGame();
}

void TarvelBtnInfoScene::OnClickButton_AdsGame() {
    ClickSound();
    ServicesHooks::Get().EnableAdsGame();
}

void TarvelBtnInfoScene::OnClickButton_OpenHelp(GameObject* objMenuHelp) {
    ClickSound();
    if (objMenuHelp) objMenuHelp->SetActive(true);
    // Time stops even when no panel was passed, so each open needs its OnClickButton_CloseHelp to
    // set the scale back to 1.
    Time::timeScale = 0;
}

void TarvelBtnInfoScene::OnClickButton_CloseHelp(GameObject* objMenu) {
    // Time runs again first, so neither the Hide clip nor the wait below begins while it stands
    // still.
    Time::timeScale = 1;
    ClickSound();
    // The panel's show animation backwards; a panel without one simply waits and hides.
    if (objMenu)
        if (auto* anim = objMenu->Get<Animator>(); anim && anim->HasClip("Hide"))
            anim->Play("Hide");
    // The panel stays active for fTime, 0.4, which leaves the Hide clip that long to be seen.
    StartSequence(IEDeactiveObj(objMenu, fTime));
}

void TarvelBtnInfoScene::OnClickBtn_ActiveObj(GameObject* obj) {
    if (obj) obj->SetActive(true);
}

// Takes a Handle because the panel may be destroyed during the wait; it is tested only afterwards.
Seq TarvelBtnInfoScene::IEDeactiveObj(Handle<GameObject> obj, float time) {
    co_await Wait(time);
    if (obj) obj->SetActive(false);
}

bool TarvelBtnInfoScene::ShowMapsLevelPos(int iNum, const std::filesystem::path& file) {
    DataLoader* data = DataLoader::Data;
    if (!data || iNum <= 0 || file.empty()) return false;
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        Log::Line("ShowMapsLevelPos: cannot write " + file.string());
        return false;
    }
    // Asking for 500 with 120 buttons in the list visits 120. An empty slot is skipped without
    // renumbering, so i still matches the place in listmap.
    const int n = std::min(iNum, int(data->listmap.size()));
    for (int i = 0; i < n; ++i) {
        if (!data->listmap[i]) continue;
        Vec3 p = data->listmap[i]->WorldPosition();
        char line[96];
        std::snprintf(line, sizeof line, "mappos[%d] = {%gf, %gf};\n", i, double(p.x), double(p.y));
        out << line;
    }
    return bool(out);
}

}  // namespace velmora
