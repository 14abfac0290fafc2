/*
 * Feeds finger input as screen pixels and runs the engine by hand: points are converted when
 * queued, and frames pass only in Step or Advance.
 */
#include "platform/headless/Headless.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace velmora {

void Headless::Init(int width, int height) {
    Screen::SetWindow(width, height);
}

void Headless::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Get().Frame(kFrame);
}

void Headless::Advance(float seconds) {
    // The small margin absorbs float error: 6.00001 frames stays 6, while 6.6 becomes 7.
    int frames = int(std::ceil(seconds / kFrame - 1e-4));
    Step(frames < 0 ? 0 : frames);
}

Vec2 Headless::WorldToPixel(Vec2 world) {
    // With no main camera, the world point is read as a canvas point.
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vec3(world));
    return Screen::FromCanvas(world);
}

void Headless::Press(Vec2 world) {
    Input::PushDown(WorldToPixel(world));
}
void Headless::Move(Vec2 world) {
    Input::PushMove(WorldToPixel(world));
}
void Headless::Release(Vec2 world) {
    Input::PushUp(WorldToPixel(world));
}
// Canvas points skip the camera, so its position doesn't matter.
void Headless::PressCanvas(Vec2 c) {
    Input::PushDown(Screen::FromCanvas(c));
}
void Headless::ReleaseCanvas(Vec2 c) {
    Input::PushUp(Screen::FromCanvas(c));
}

}  // namespace velmora
