#pragma once
#include "platform/core/Math.h"

namespace velmora {

// Runs the engine without a window: fixed frames of 1/60 s, input given in world or canvas
// points through the same queue the window feeds. Tests, simulations and the bot use it.
class Headless {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static void Init(int width = 480, int height = 800);  // the screen the camera maps to
    static void Step(int frames = 1);
    static void Advance(float seconds);  // whole frames covering the time
    // Finger 0 at a world point (through the main camera) or a canvas point.
    static void Press(Vec2 world);
    static void Move(Vec2 world);
    static void Release(Vec2 world);
    static void PressCanvas(Vec2 canvas);
    static void ReleaseCanvas(Vec2 canvas);
    static Vec2 WorldToPixel(Vec2 world);
};

}  // namespace velmora
