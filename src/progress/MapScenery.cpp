#include "progress/MapScenery.h"

#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "progress/DataLoader.h"

namespace velmora {

GameObject* MapScenery::BandAt(float y) {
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
        if (e.band->activeSelf() != near) e.band->SetActive(near);
    }
    CullButtons(camY, half);
}

void MapScenery::CullButtons(float camY, float half) {
    DataLoader* data = DataLoader::Data;
    if (!data) return;
    const auto& buttons = data->listmap;
    buttonDrawn_.resize(buttons.size(), -1);
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        signed char near = std::fabs(buttons[i]->WorldPosition().y - camY) < half ? 1 : 0;
        if (buttonDrawn_[i] == near) continue;
        buttonDrawn_[i] = near;
        sprites.clear();
        buttons[i]->GetAllInChildren(sprites);
        for (Sprite* s : sprites) s->enabled = near == 1;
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
