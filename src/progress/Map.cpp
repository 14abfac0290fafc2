/*
 * Dresses a level button from its record and turns a tap on it into the level popup. SetMapInfo
 * needs the record assigned first and takes its pictures from DataLoader, whose enableclick flag
 * also gates touches. Press and release share CameraMovement's static flags: the press clears
 * movement, and the release opens the popup only if it is still clear.
 */
#include "progress/Map.h"

#include "audio/SoundController.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Input.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/LevelKinds.h"
#include "progress/StoreKeys.h"
#include "progress/WorldText.h"

namespace velmora {

void Map::Awake() {
    if (GameObject* pic = gameObject().Child(0)) render = pic->Get<Sprite>();
}

void Map::SetMapInfo() {
    GameObject& o = gameObject();
    // All badges go off first, so a repeated call never leaves an earlier star count showing.
    for (int i = 2; i <= 4; ++i)
        if (GameObject* badge = o.Child(i)) badge->SetActive(false);
    auto* collider = o.Get<BoxCollider2D>();
    DataLoader* data = DataLoader::Data;
    auto picture = [&](int i) { return data ? data->MapSprite[i] : -1; };
    // A button without a record is treated as locked; its disabled collider keeps touches away.
    if (!map || map->Locked) {
        if (render) render->SetPicture(picture(0));
        if (collider) collider->enabled = false;
    } else if (map->Stars > 0) {
        if (render) render->SetPicture(picture(2));
        // Children 2 to 4 hold the badges, so two stars show child 3, and counts above three stay
        // on child 4.
        if (GameObject* badge = o.Child(1 + std::min(map->Stars, 3))) badge->SetActive(true);
        if (collider) collider->enabled = true;
    } else {
        if (render) render->SetPicture(picture(1));
        if (collider) collider->enabled = true;
    }
    if (GameObject* number = o.Child(1)) number->SetActive(true);
    // The hard levels carry their mark whatever their state, so a player sees them coming.
    if (GameObject* hard = o.Child(5)) hard->SetActive(map && level_kinds::IsHard(map->Level));
}

int Map::ShownBadge() const {
    // The reverse of SetMapInfo's choice: active child 3 means two stars.
    for (int i = 2; i <= 4; ++i)
        if (GameObject* badge = gameObject().Child(i); badge && badge->activeSelf()) return i - 1;
    return 0;
}

void Map::OnTouchDown() {
    CameraMovement::setstate = true;
    // Cleared before the gate below, so movement left from an earlier touch cannot cancel this
    // one.
    CameraMovement::movement = false;
    if (!DataLoader::enableclick || !map) return;
    if (render && DataLoader::Data)
        render->SetPicture(DataLoader::Data->MapSprite[map->Stars > 0 ? 4 : 3]);
    if (GameObject* pic = gameObject().Child(0))
        pic->transform.localScale = {PRESS_SCALE, PRESS_SCALE, 1};
}

void Map::OnTouchUp() {
    CameraMovement::setstate = false;
    // If movement was set since the press, the touch does not count as a tap and nothing is stored
    // or opened.
    if (DataLoader::enableclick && !CameraMovement::movement && map) {
        if (SoundController::Sound) SoundController::Sound->Click();
        if (GameObject* pic = gameObject().Child(0)) pic->transform.localScale = {SCALE, SCALE, 1};
        if (render && DataLoader::Data)
            render->SetPicture(DataLoader::Data->MapSprite[map->Stars > 0 ? 2 : 1]);
        Vec3 p = gameObject().WorldPosition();
        auto& store = SettingsStore::Get();
        store.DeleteKey(store_keys::LASTPOS);
        store.DeleteKey(store_keys::LASTPOSX);
        // LASTPOS holds the height and LASTPOSX the x, the same pair DataLoader stores after the
        // marker's glide.
        store.SetFloat(store_keys::LASTPOS, p.y);
        store.SetFloat(store_keys::LASTPOSX, p.x);
        if (auto* cam = CameraMovement::mcamera) {
            // The marker jumps straight to the button here, with z lowered by 0.2, whereas
            // DataLoader glides it.
            if (cam->StarPoint) cam->StarPoint->transform.localPosition = p + Vec3{0, 0, -0.2f};
            cam->PopUpShow(map);
        }
    }
    CameraMovement::movement = false;
}

}  // namespace velmora
