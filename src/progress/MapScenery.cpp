/*
 * Hides scenery and level buttons that lie away from the camera's height. BandAt() hands out the
 * band objects, which LateUpdate() switches on and off whole; CullButtons() then toggles only the
 * sprites of the buttons. An index of button heights narrows a frame's work to the levels near now
 * and those drawn until now.
 */
#include "progress/MapScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "progress/DataLoader.h"

namespace velmora {

GameObject* MapScenery::BandAt(float y) {
    // Rounding down, not toward zero, keeps bands right below zero: y = -3.352 gives bottom -8,
    // where truncation would give 0.
    float bottom = std::floor(y / BAND) * BAND;
    for (auto& e : bands_)
        if (e.bottom == bottom && e.band) return e.band.get();
    GameObject* band = GameObject::Create("Band" + std::to_string(int(bottom)), &gameObject());
    bands_.push_back({band, bottom});
    return band;
}

void MapScenery::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const float camY = cam->owner()->WorldPosition().y;
    const float half = cam->ViewHalfHeight() + margin;
    for (auto& e : bands_) {
        if (!e.band) continue;
        // A band's pieces may reach up to half a band beyond its own range (long segments,
        // tall tiles), so the test widens it by that much.
        bool near = e.bottom - BAND * 0.5f < camY + half && e.bottom + BAND * 1.5f > camY - half;
        // With camY 0 and half 6, the band at 8 shows, since 8 - 4 < 6, and the one at 16 hides,
        // since 16 - 4 is not.
        if (e.band->activeSelf() != near) e.band->SetActive(near);
    }
    CullButtons(camY, half);
}

void MapScenery::SetDrawn(size_t level, GameObject& button, bool near) {
    const signed char state = near ? 1 : 0;
    if (buttonDrawn_[level] == state) return;
    buttonDrawn_[level] = state;
    std::vector<Sprite*> sprites;
    button.GetAllInChildren(sprites);
    for (Sprite* s : sprites) s->enabled = near;
}

void MapScenery::CullButtons(float camY, float half) {
    DataLoader* data = DataLoader::Data;
    if (!data) return;
    const auto& buttons = data->listmap;
    // Added levels start at -1, which equals neither state, so their first SetDrawn() gets through
    // to the sprites.
    buttonDrawn_.resize(buttons.size(), -1);
    auto isNear = [&](size_t i) { return std::fabs(buttons[i]->WorldPosition().y - camY) < half; };
    if (data != indexedLoader_ || data->Placed() != indexedPlaced_) {
        // New buttons: each is settled once, and the index is made again.
        indexedLoader_ = data;
        indexedPlaced_ = data->Placed();
        heights_.Clear();
        drawnList_.clear();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i]) continue;
            // Heights are recorded only in this pass, so a button moved later is still looked up
            // at its old height until the index is remade.
            heights_.Add(buttons[i]->WorldPosition().y, int(i));
            SetDrawn(i, *buttons[i], isNear(i));
            if (buttonDrawn_[i] == 1) drawnList_.push_back(int(i));
        }
        heights_.Sort();
        return;
    }
    // Only those that may be near now and those drawn until now can change.
    heights_.Near(camY - half, camY + half, near_);
    // The binary search needs near_ in ascending order. Levels found in it are left to the loop
    // below.
    for (int i : drawnList_)
        if (buttons[size_t(i)] && !std::binary_search(near_.begin(), near_.end(), i))
            SetDrawn(size_t(i), *buttons[size_t(i)], false);
    drawnList_.clear();
    for (int i : near_) {
        if (!buttons[size_t(i)]) continue;
        SetDrawn(size_t(i), *buttons[size_t(i)], isNear(size_t(i)));
        if (buttonDrawn_[size_t(i)] == 1) drawnList_.push_back(i);
    }
}

int MapScenery::DrawnButtons() const {
    int n = 0;
    for (signed char d : buttonDrawn_) n += d == 1;
    return n;
}

int MapScenery::ShownBands() const {
    int n = 0;
    for (auto& e : bands_) n += e.band && e.band->activeSelf();
    return n;
}

}  // namespace velmora
