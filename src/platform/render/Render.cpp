#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace velmora {

Vec2 Sprite::WorldSize() const {
    if (size.x > 0 && size.y > 0) return size;
    const Picture* p = PictureBank::Get().At(picture);
    if (!p || p->pixelsPerUnit <= 0) return {0, 0};
    return {p->w / p->pixelsPerUnit, p->h / p->pixelsPerUnit};
}

// ---------------------------------------------------------------------------------------------

void Screen::SetWindow(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
    float scale = std::min(width / kDesignW, height / kDesignH);
    viewW = kDesignW * scale;
    viewH = kDesignH * scale;
    viewX = (width - viewW) * 0.5f;
    viewY = (height - viewH) * 0.5f;
}

Vec2 Screen::ToCanvas(Vec2 px) {
    return {((px.x - viewX) / viewW - 0.5f) * kDesignW, (0.5f - (px.y - viewY) / viewH) * kDesignH};
}

Vec2 Screen::FromCanvas(Vec2 c) {
    return {viewX + (c.x / kDesignW + 0.5f) * viewW, viewY + (0.5f - c.y / kDesignH) * viewH};
}

namespace {
std::vector<Camera*>& Cameras() {
    // Never destroyed: cameras leave it while the process exits.
    static auto* list = new std::vector<Camera*>;
    return *list;
}
}  // namespace

void Camera::Attached() {
    Cameras().push_back(this);
}
Camera::~Camera() {
    std::erase(Cameras(), this);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    for (auto* c : Cameras())
        if (c->isMain && c->enabled && c->owner() && c->owner()->activeInHierarchy()) found = c;
    return found;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    Vec3 cam = owner()->WorldPosition();
    float nx = (px.x - Screen::viewX) / Screen::viewW * 2.0f - 1.0f;
    float ny = 1.0f - (px.y - Screen::viewY) / Screen::viewH * 2.0f;
    return {cam.x + nx * orthographicSize * Aspect(), cam.y + ny * orthographicSize, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 cam = owner()->WorldPosition();
    float nx = (w.x - cam.x) / (orthographicSize * Aspect());
    float ny = (w.y - cam.y) / orthographicSize;
    return {Screen::viewX + (nx + 1.0f) * 0.5f * Screen::viewW,
            Screen::viewY + (1.0f - ny) * 0.5f * Screen::viewH};
}

}  // namespace velmora
