#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace velmora {

// Where on the window the game's 480:800 design area is drawn (letterboxed), in window pixels
// with the origin at the top-left. Set by the backend every frame.
struct Screen {
    static inline int width = 480;  // pixels of the drawable
    static inline int height = 800;
    static inline float viewX = 0, viewY = 0, viewW = 480, viewH = 800;
    static inline float dpi = 96;
    static constexpr float kDesignW = 480, kDesignH = 800;
    static void SetWindow(int w, int h);  // computes the letterboxed view
    // Pixels -> design canvas units (origin at the canvas centre, y up).
    static Vec2 ToCanvas(Vec2 px);
    static Vec2 FromCanvas(Vec2 c);
};

// Orthographic camera: it shows `orthographicSize` world units above and below its position.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color background{0, 0, 0, 1};
    bool isMain = true;

    static Camera* main();
    float Aspect() const { return Screen::viewW / Screen::viewH; }
    Vec3 ScreenToWorldPoint(Vec2 px) const;
    Vec2 WorldToScreenPoint(Vec3 w) const;

  protected:
    void Attached() override;

  public:
    ~Camera() override;
};

}  // namespace velmora
