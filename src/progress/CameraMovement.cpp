/*
 * Ties the map camera's height to the scroll container's anchored position by one linear formula,
 * used in both directions. Start measures the path, fits the scroll range to the view, then
 * restores the stored height within that range, so this order matters. Later scrolling arrives
 * through the container's callback, and LateUpdate refits when the view's reach changes. Opening
 * the popup freezes the map and keeps the chosen record, which ArcadeScene then passes on to start
 * the level.
 */
#include "progress/CameraMovement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundController.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "progress/ButtonActionController.h"
#include "progress/DataLoader.h"
#include "progress/LevelKinds.h"
#include "progress/MapPositions.h"
#include "progress/ServicesHooks.h"
#include "progress/StoreKeys.h"

namespace velmora {

std::string CameraMovement::LevelText(int level) {
    // Level 7 gives "07" and level 123 gives "123".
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

CameraMovement::Range CameraMovement::ScrollRange(float below, float above, float pathBottom,
                                                  float pathTop) {
    // With the lowest button at -3.3 and a reach of 4 below, the sum is 0.2, so the lowest height
    // stays 0; a reach of 3 gives -0.8 and the camera may go down to there. The top mirrors this,
    // never dropping under MAX_LASTPOS.
    return {std::min(0.0f, pathBottom - BUTTON_REACH + below),
            std::max(MAX_LASTPOS, pathTop + BUTTON_REACH - above)};
}

namespace {
// World units from the main camera down to the screen's bottom edge and up to its top edge.
// Measured to the edges rather than taken as half the screen: a safe area puts the camera off
// the screen's centre.
bool ViewReach(float& below, float& above) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const float y = cam->owner()->WorldPosition().y;
    // Screen y grows downwards, so the bottom edge is viewY plus viewH.
    below = y - cam->ScreenToWorldPoint({0, Screen::viewY + Screen::viewH}).y;
    above = cam->ScreenToWorldPoint({0, Screen::viewY}).y - y;
    return true;
}
}  // namespace

void CameraMovement::FitScrollRange() {
    // -1 marks the range as not fitted. Without a main camera it stays so: range_ keeps its
    // previous values and LateUpdate does nothing.
    below_ = above_ = -1;
    if (ViewReach(below_, above_)) range_ = ScrollRange(below_, above_, pathBottom_, pathTop_);
    if (container) {
        // The axes run opposite ways, so the highest camera position gives the smallest anchored
        // y: 172.79 / distance is about 17296, hence a minY near -8249, while height 0 gives a
        // maxY of 9047.
        container->minY = ANCHOR_BASE - range_.highest / distance;
        container->maxY = ANCHOR_BASE - range_.lowest / distance;
    }
}

void CameraMovement::LateUpdate() {
    float below = 0, above = 0;
    if (below_ < 0 || !ViewReach(below, above)) return;
    if (std::fabs(below - below_) < 1e-4f && std::fabs(above - above_) < 1e-4f) return;
    FitScrollRange();
    // Clamping to the new range moves the camera through the usual scroll event.
    if (container) container->SetAnchoredY(container->anchoredY);
}

void CameraMovement::Start() {
    const std::vector<Vec2>& path = MapPositions::Table();
    auto [lo, hi] =
        std::minmax_element(path.begin(), path.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    // An empty path leaves both ends at 0.
    if (lo != path.end()) pathBottom_ = lo->y, pathTop_ = hi->y;
    if (container) container->onValueChanged = [this] { CameraPosUpdate(); };
    FitScrollRange();
    setLastpos();
    SetPoint();
    ServicesHooks::Get().ShowBanner(false);
    StartSequence(WaitShowRate());
    ServicesHooks::Get().AnalyticHitScreen();
}

void CameraMovement::setLastpos() {
    // Without a stored position the map opens at its bottom end, where level 1 is.
    float stored = SettingsStore::Get().GetFloat(store_keys::LASTPOS, range_.lowest);
    // A damaged store can hold NaN, which no clamp turns into a place on the map.
    if (!std::isfinite(stored)) stored = range_.lowest;
    float y = Clamp(stored, range_.lowest, range_.highest);
    // Added to the height the camera already has, so this must run just once; it matches the
    // absolute height set in CameraPosUpdate when the camera starts at local y 0.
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
    // Each coordinate falls back on its own, and y is not clamped to the scroll range as the
    // camera's is.
    p = {std::isfinite(x) ? x : 0.95f, std::isfinite(y) ? y : -3.352f, p.z};
}

void CameraMovement::CameraPosUpdate() {
    if (container)
        gameObject().transform.localPosition.y = distance * (ANCHOR_BASE - container->anchoredY);
    // Scrolling counts as movement just while a touch that began on a level button is down.
    if (setstate) movement = true;
}

void CameraMovement::PopUpShow(PlayerRef _map) {
    if (!_map || !PopUp) return;
    isPopup = true;
    FreezeMap();
    map = std::move(_map);
    // With 2 stars, children 1 and 2 get the earned picture and child 3 the other.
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
    // The flag and the cover go together, and UnfreezeMap must undo both or the map stays blocked.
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
    // Back closes an open popup first; it takes another press to leave for the home screen.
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
