#include "progress/MapContainer.h"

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

void MapContainer::Update() {
    const float y = Screen::ToCanvas(Input::mousePosition()).y;
    if (Input::GetMouseButtonDown()) {
        pressing_ = !Input::PointerOverUi() && !Covered();
        dragging_ = false;
        pressY_ = lastY_ = y;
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
            float dt = Time::unscaledDeltaTime;
            if (dt > 0) velocity = velocity * 0.5f + (dy / dt) * 0.5f;
            SetAnchoredY(anchoredY + dy);
        }
    }
    if (Input::GetMouseButtonUp()) {
        if (!dragging_) velocity = 0;
        pressing_ = dragging_ = false;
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
