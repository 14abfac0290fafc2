#include "progress/CameraMovement.h"

#include <cmath>
#include <cstdio>

#include "audio/SoundController.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "progress/ButtonActionController.h"
#include "progress/DataLoader.h"
#include "progress/LevelKinds.h"
#include "progress/ServicesHooks.h"
#include "progress/StoreKeys.h"

namespace velmora {

std::string CameraMovement::LevelText(int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", level);
    return buf;
}

void CameraMovement::Awake() {
    mcamera = this;
}

void CameraMovement::OnDestroy() {
    if (mcamera == this) mcamera = nullptr;
}

void CameraMovement::Start() {
    if (container) {
        container->minY = ANCHOR_BASE - MAX_LASTPOS / distance;
        container->maxY = ANCHOR_BASE;
        container->onValueChanged = [this] { CameraPosUpdate(); };
    }
    setLastpos();
    SetPoint();
    ServicesHooks::Get().ShowBanner(false);
    StartSequence(WaitShowRate());
    ServicesHooks::Get().AnalyticHitScreen();
}

void CameraMovement::setLastpos() {
    float stored = SettingsStore::Get().GetFloat(store_keys::LASTPOS, 0.0f);
    // A damaged store can hold NaN, which no clamp turns into a place on the map.
    if (!std::isfinite(stored)) stored = 0.0f;
    float y = Clamp(stored, 0.0f, MAX_LASTPOS);
    gameObject().transform.localPosition.y += y;
    if (container) {
        // Set the field itself: the camera is already where this position puts it.
        container->anchoredY = ANCHOR_BASE - y / distance;
    }
}

void CameraMovement::SetPoint() {
    if (!StarPoint) return;
    auto& store = SettingsStore::Get();
    auto& p = StarPoint->transform.localPosition;
    const float x = store.GetFloat(store_keys::LASTPOSX, 0.95f),
                y = store.GetFloat(store_keys::LASTPOS, -3.352f);
    p = {std::isfinite(x) ? x : 0.95f, std::isfinite(y) ? y : -3.352f, p.z};
}

void CameraMovement::CameraPosUpdate() {
    if (container)
        gameObject().transform.localPosition.y = distance * (ANCHOR_BASE - container->anchoredY);
    if (setstate) movement = true;
}

void CameraMovement::PopUpShow(PlayerRef _map) {
    if (!_map || !PopUp) return;
    isPopup = true;
    FreezeMap();
    map = std::move(_map);
    for (int i = 1; i <= 3; ++i)
        if (GameObject* s = PopUp->Child(i))
            if (auto* img = s->Get<UiImage>()) img->picture = star[i <= map->Stars ? 0 : 1];
    if (GameObject* score = PopUp->Child(4))
        if (auto* t = score->Get<UiText>()) t->text = std::to_string(map->HightScore);
    if (GameObject* number = PopUp->Child(5))
        if (auto* t = number->Get<UiText>()) t->text = LevelText(map->Level);
    const bool hard = level_kinds::IsHard(map->Level);
    for (const char* name : {"HardLeft", "HardRight"})
        if (GameObject* mark = PopUp->Find(name)) mark->SetActive(hard);
    if (auto* anim = PopUp->Get<Animator>()) {
        anim->enabled = true;
        if (anim->HasClip("PopUp")) anim->Play("PopUp");
    }
    PopUp->SetActive(true);
}

void CameraMovement::ArcadeScene() {
    if (ButtonActionController::Click && map) ButtonActionController::Click->ArcadeScene(map);
}

void CameraMovement::FreezeMap() {
    DataLoader::enableclick = false;
    if (fade) fade->owner()->SetActive(true);
}

void CameraMovement::UnfreezeMap() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (PopUp) PopUp->SetActive(false);
    isPopup = false;
    DataLoader::enableclick = true;
    if (fade) fade->owner()->SetActive(false);
}

void CameraMovement::Update() {
    if (!Input::BackPressed()) return;
    if (isPopup)
        UnfreezeMap();
    else if (ButtonActionController::Click)
        ButtonActionController::Click->HomeScene();
}

Seq CameraMovement::WaitShowRate() {
    co_await Wait(3.0f);
    ServicesHooks::Get().ShowMapRate();
}

}  // namespace velmora
