/*
 * Holds the geometry that drawing and input share: a sprite's size in world units, the fit of the
 * design canvas into the window, and the mapping between pixels, canvas units and world units.
 * SetWindow works the layout out from the stored insets and strip, and the conversions and cameras
 * then read those shared statics, so it must run again after an inset or strip changes.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace velmora {

Vec2 Sprite::WorldSize() const {
    // A set size counts only when both sides are positive; otherwise the picture decides, and
    // reading it may paint it.
    if (size.x > 0 && size.y > 0) return size;
    const Picture* p = PictureBank::Get().At(picture);
    if (!p || p->pixelsPerUnit <= 0) return {0, 0};
    return {p->w / p->pixelsPerUnit, p->h / p->pixelsPerUnit};
}

// ---------------------------------------------------------------------------------------------

void Screen::SetWindow(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
    viewX = 0;
    viewY = 0;
    viewW = float(width);
    viewH = float(height);
    // Insets larger than the screen leave a canvas of at least one pixel.
    const float sx = std::min(safeLeft, viewW - 1), sy = std::min(safeTop, viewH - 1);
    const float sw = std::max(1.0f, viewW - sx - safeRight),
                sh = std::max(1.0f, viewH - sy - safeBottom);
    // The tighter side decides: 1080 x 2400 without insets gives min(2.25, 3) = 2.25, so cards of
    // 1080 x 1800 with 300 pixels above and below.
    const float scale = std::min(sw / kDesignW, sh / kDesignH);
    cardsW = kDesignW * scale;
    cardsH = kDesignH * scale;
    cardsX = sx + (sw - cardsW) * 0.5f;
    cardsY = sy + (sh - cardsH) * 0.5f;
    if (bottomStrip <= 0) {
        canvasX = cardsX, canvasY = cardsY, canvasW = cardsW, canvasH = cardsH;
        return;
    }
    cardsY = sy + sh - cardsH;
    // The strip is measured at the cards' scale. In that window a strip of 50 units takes 112.5
    // pixels and leaves 2287.5; the canvas keeps its size and moves up from y 300 to 243.75.
    const float above = std::max(1.0f, sh - std::min(bottomStrip, kDesignH) * scale);
    const float fit = std::min(sw / kDesignW, above / kDesignH);
    canvasW = kDesignW * fit;
    canvasH = kDesignH * fit;
    canvasX = sx + (sw - canvasW) * 0.5f;
    canvasY = sy + (above - canvasH) * 0.5f;
}

void Screen::SetBottomStrip(float designUnits) {
    bottomStrip = std::max(0.0f, designUnits);
}

void Screen::SetSafeArea(float top, float right, float bottom, float left) {
    safeTop = std::max(0.0f, top);
    safeRight = std::max(0.0f, right);
    safeBottom = std::max(0.0f, bottom);
    safeLeft = std::max(0.0f, left);
}

// The exact inverse of FromCanvas: the canvas's top-left pixel corner becomes (-240, 400).
Vec2 Screen::ToCanvas(Vec2 px) {
    return {((px.x - canvasX) / canvasW - 0.5f) * kDesignW,
            (0.5f - (px.y - canvasY) / canvasH) * kDesignH};
}

Vec2 Screen::FromCanvas(Vec2 c) {
    return {canvasX + (c.x / kDesignW + 0.5f) * canvasW,
            canvasY + (0.5f - c.y / kDesignH) * canvasH};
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
    // Without this the list would keep a dangling pointer for main() to follow.
    std::erase(Cameras(), this);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    // There is no early exit, so of several fitting cameras the last attached wins.
    for (auto* c : Cameras())
        if (c->isMain && c->enabled && c->owner() && c->owner()->activeInHierarchy()) found = c;
    return found;
}

float Camera::PixelsPerUnit() const {
    // A size of zero or less counts as 1 to keep the division valid. Size 5 on a canvas 800 pixels
    // high gives 80 pixels per unit.
    const float size = orthographicSize > 0 ? orthographicSize : 1.0f;
    return (fitsItself ? Screen::viewH : Screen::canvasH) / (2.0f * size);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    Vec3 cam = owner()->WorldPosition();
    const float ppu = PixelsPerUnit();
    const float cx = Screen::canvasX + Screen::canvasW * 0.5f,
                cy = Screen::canvasY + Screen::canvasH * 0.5f;
    // Pixel y grows downwards and world y upwards, hence the minus; the point is put on the plane
    // z = 0.
    return {cam.x + (px.x - cx) / ppu, cam.y - (px.y - cy) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 cam = owner()->WorldPosition();
    const float ppu = PixelsPerUnit();
    const float cx = Screen::canvasX + Screen::canvasW * 0.5f,
                cy = Screen::canvasY + Screen::canvasH * 0.5f;
    return {cx + (w.x - cam.x) * ppu, cy - (w.y - cam.y) * ppu};
}

}  // namespace velmora
