/*
 * Fits the scene's view to the screen: the map camera takes its half-height from a ratio table,
 * panels are rescaled against a 480 by 800 design, and two per-frame behaviours move a tiled
 * picture and flip an object towards the camera. The camera is fitted in Awake and again from
 * Update when the screen ratio changes.
 */
#include "progress/CameraResolution.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace velmora {

namespace {
// The shape of the whole screen the world fills.
float ScreenRatio() {
    return Screen::viewW / Screen::viewH;
}
}  // namespace

float CameraResolution::aiken(float r, const std::string& scene) {
    if (scene.find("MapScene") == std::string::npos) return -1;
    if (r <= XMap[0]) return YMap[0];
    if (r > XMap[N - 1]) return YMap[N - 1];
    // The two tests above leave r within the table, so the loop stops at the first entry not below
    // r and a - 1 is valid.
    int a = 1;
    while (a < N && XMap[a] < r) ++a;
    // Linear between neighbours: r = 0.61 lies between 0.6 and 0.625, so the size is 3.909 - 0.01
    // * 0.168 / 0.025, about 3.842.
    return YMap[a - 1] + (r - XMap[a - 1]) * (YMap[a] - YMap[a - 1]) / (XMap[a] - XMap[a - 1]);
}

float CameraResolution::aiken(float r) const {
    return aiken(r, Engine::Get().ActiveScene());
}

void CameraResolution::Awake() {
    Fit();
}

void CameraResolution::Update() {
    // fitted_ stays negative until a fit finds a table size, so outside the map this does nothing.
    if (fitted_ > 0 && std::fabs(ScreenRatio() - fitted_) > 1e-4f) Fit();
}

void CameraResolution::Fit() {
    float r = ScreenRatio();
    float size = aiken(r);
    if (size < 0) return;  // not the map: the camera keeps its own size
    if (Camera* cam = Camera::main()) {
        cam->orthographicSize = size;
        cam->fitsItself = true;  // the table's size is for the whole screen's height
    }
    fitted_ = r;
    char buf[96];
    std::snprintf(buf, sizeof buf, "fScreenRatio: %g aiken(fScreenRatio): %g", double(r),
                  double(size));
    Log::Line(buf);
}

void Resolution::setScale() {
    // The width the design shape would have at this height: 1280 high gives 768, so a 720 wide
    // screen scales by 0.9375.
    baseRatio = (BASE_WIDTH / BASE_HEIGHT) * float(Screen::height);
    percentScale = float(Screen::width) / baseRatio;
    if (percentScale < 1) {
        auto& s = gameObject().transform.localScale;
        // This multiplies the current scale, so a second call would shrink the panel again.
        s = {s.x * percentScale, s.y * percentScale, 1};
    }
}

void MultiResolution::setScale() {
    baseRatio = (BASE_WIDTH / BASE_HEIGHT) * float(Screen::height);
    percentScale = float(Screen::width) / baseRatio;
    auto& s = gameObject().transform.localScale;
    // Unlike Resolution there is no test for below 1, so a wider screen stretches x.
    s = {s.x * percentScale, s.y, 1};
}

void ScrollBehaviour::LateUpdate() {
    uvOffset = uvOffset + uvAnimationRate * Time::deltaTime;
    GameObject* tile = gameObject().Child(size_t(materialIndex));
    if (!tile || !tile->activeInHierarchy()) return;
    // Subtracting the floor keeps the fraction in [0, 1) for negative offsets too: -0.25 gives
    // 0.75.
    float fx = uvOffset.x - std::floor(uvOffset.x);
    float fy = uvOffset.y - std::floor(uvOffset.y);
    tile->transform.localPosition.x = -fx * tileSize.x;
    tile->transform.localPosition.y = -fy * tileSize.y;
}

void LookAtCameraBehaviour::Update() {
    Camera* cam = Camera::main();
    if (!cam || !cam->owner()->activeInHierarchy()) return;
    // Facing a point at the camera's x: the object looks left or right, so only its
    // horizontal facing changes.
    float dx = cam->owner()->WorldPosition().x - gameObject().WorldPosition().x;
    auto& s = gameObject().transform.localScale;
    // With dx at zero neither test holds and the object keeps its facing.
    if (dx < 0 && s.x > 0) s.x = -s.x;
    if (dx > 0 && s.x < 0) s.x = -s.x;
}

}  // namespace velmora
