#include "progress/MapScenery.h"

#include <cmath>
#include <string>

#include "platform/render/Camera.h"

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
    const float half = cam->orthographicSize + margin;
    for (auto& e : bands_) {
        if (!e.band) continue;
        // A band's pieces may reach up to half a band beyond its own range (long segments,
        // tall tiles), so the test widens it by that much.
        bool near = e.bottom - BAND * 0.5f < camY + half && e.bottom + BAND * 1.5f > camY - half;
        if (e.band->activeSelf() != near) e.band->SetActive(near);
    }
}

int MapScenery::ShownBands() const {
    int n = 0;
    for (auto& e : bands_) n += e.band && e.band->activeSelf();
    return n;
}

}  // namespace velmora
