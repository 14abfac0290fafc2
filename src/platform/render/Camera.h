#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace velmora {

// The screen the game draws on, in pixels with the origin at the top-left. Set by the backend
// every frame. The world fills all of it (`view`); the 480:800 design canvas that the user
// interface is laid out on is the largest rectangle of that shape inside the safe area (what
// a notch or a rounded corner leaves), centred there. On a phone taller than the design the
// canvas spans the width and the world shows more above and below; on a wider screen it spans
// the height and the world shows more at the sides.
struct Screen {
    static inline int width = 480;  // pixels of the drawable
    static inline int height = 800;
    static inline float viewX = 0, viewY = 0, viewW = 480, viewH = 800;  // the whole drawable
    static inline float canvasX = 0, canvasY = 0, canvasW = 480, canvasH = 800;
    static inline float safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;
    // Design units at the bottom of the safe area that a strip drawn over the game (a banner
    // ad) covers. The canvas fits above the strip, so nothing of the game lies under it.
    static inline float bottomStrip = 0;
    // Where the platform's own cards (ads, dialogs) are laid out: the canvas as it would be
    // without the strip, moved down so that its bottom edge is the safe area's. The strip's
    // card then sits at the screen's bottom at its own size, and the canvas shrinks (or, on a
    // screen taller than the design, only moves up) to make room for it.
    static inline float cardsX = 0, cardsY = 0, cardsW = 480, cardsH = 800;
    static inline float dpi = 96;
    static constexpr float kDesignW = 480, kDesignH = 800;
    static void SetWindow(int w, int h);  // computes the view and the canvas
    // Pixels kept clear at each edge (0 on the desktop); applies from the next SetWindow.
    static void SetSafeArea(float top, float right, float bottom, float left);
    // Design units kept for a bottom strip (0: none); applies from the next SetWindow.
    static void SetBottomStrip(float designUnits);
    // Pixels -> design canvas units (origin at the canvas centre, y up).
    static Vec2 ToCanvas(Vec2 px);
    static Vec2 FromCanvas(Vec2 c);
};

// Orthographic camera. `orthographicSize` world units above and below its position fill the
// design canvas's height, so the world and the user interface keep the design's proportions
// on every screen; the screen beyond the canvas shows more of the world. A camera that
// `fitsItself` (the world map's, which picks its size from a table of screen shapes) instead
// has `orthographicSize` fill the whole screen's height. The camera stands at the canvas's
// centre.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color background{0, 0, 0, 1};
    bool isMain = true;
    bool fitsItself = false;

    static Camera* main();
    float Aspect() const { return Screen::viewW / Screen::viewH; }
    float PixelsPerUnit() const;
    // World units from the camera's height to the screen's top (and bottom) edge.
    float ViewHalfHeight() const { return Screen::viewH * 0.5f / PixelsPerUnit(); }
    float CanvasUnitsPerWorldUnit() const {
        return PixelsPerUnit() * Screen::kDesignW / Screen::canvasW;
    }
    Vec3 ScreenToWorldPoint(Vec2 px) const;
    Vec2 WorldToScreenPoint(Vec3 w) const;

  protected:
    void Attached() override;

  public:
    ~Camera() override;
};

}  // namespace velmora
