#include "progress/MapContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace velmora {

void MapContainer::SetAnchoredY(float y) {
    y = Clamp(y, minY, maxY);
    if (y == anchoredY) return;
    anchoredY = y;
    Engine::Get().MarkChanged();
    if (onValueChanged) onValueChanged();
}

bool MapContainer::Covered() const {
    for (auto& c : covers)
        if (c && c->activeInHierarchy()) return true;
    return false;
}

float MapContainer::ReleaseSpeed() const {
    if (track_.size() < 2) return 0;
    // The oldest sample still inside the window: a finger that rested before it let go
    // leaves a flat track, and so no glide, as on a phone.
    const Sample& last = track_.back();
    const Sample* from = &track_.front();
    for (const Sample& s : track_)
        if (last.t - s.t <= velocityWindow) {
            from = &s;
            break;
        }
    double span = last.t - from->t;
    if (span <= 0) return 0;
    // A short span of a few quick frames (input wakes the loop) must not read as a fast flick.
    span = std::max(span, double(velocityWindow) * 0.5);
    return Clamp(float((last.y - from->y) / span), -maxSpeed, maxSpeed);
}

void MapContainer::Update() {
    const float y = Screen::ToCanvas(Input::mousePosition()).y;
    if (Input::GetMouseButtonDown()) {
        pressing_ = !Input::PointerOverUi() && !Covered();
        dragging_ = false;
        pressY_ = lastY_ = y;
        track_.clear();
        if (pressing_) velocity = 0;  // a touch catches a gliding map
    }
    if (pressing_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
        if (!dragging_ && std::fabs(y - pressY_) > dragSlop) {
            dragging_ = true;
            lastY_ = pressY_;
        }
        if (dragging_) {
            float dy = y - lastY_;
            lastY_ = y;
            track_.push_back({Time::unscaledTime, y});
            while (track_.size() > 2 && track_.back().t - track_[1].t > velocityWindow)
                track_.erase(track_.begin());
            SetAnchoredY(anchoredY + dy);
        }
    }
    if (Input::GetMouseButtonUp()) {
        velocity = dragging_ ? ReleaseSpeed() : 0;
        pressing_ = dragging_ = false;
        track_.clear();
    }
    if (!pressing_ && velocity != 0) {
        float dt = Time::unscaledDeltaTime;
        float before = anchoredY;
        SetAnchoredY(anchoredY + velocity * dt);
        velocity *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity) < 5 || anchoredY == before) velocity = 0;
    }
    if (Input::Wheel() != 0 && !Covered()) {
        velocity = 0;
        SetAnchoredY(anchoredY - Input::Wheel() * wheelStep);
    }
}

}  // namespace velmora
