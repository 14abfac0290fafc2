#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Picture.h"

namespace velmora {

// The root of a user interface drawn over the world on the 480 x 800 design canvas. Children
// place themselves with their transform in canvas units: origin at the centre, y up. Canvases
// draw after the world by sorting order; inside one, in hierarchy order (later on top).
class Canvas : public Component {
  public:
    Canvas() { kinds |= kCanvas; }
    int sortingOrder = 0;
};

// A rectangle of the canvas that can take touches. Every widget has one.
class UiRect : public Component {
  public:
    Vec2 size{100, 40};
    bool raycastTarget = true;
    // Canvas-space centre and size, after the parents' positions and scales.
    Vec2 CanvasCenter() const;
    Vec2 CanvasSize() const;
    // Both from one walk up the parents (the draw list asks for them every frame).
    void CanvasBox(Vec2* center, Vec2* size) const;
    bool Contains(Vec2 canvasPoint) const;
    // Spans the whole 480 x 800 design canvas (a background, a dimmer, a touch blocker):
    // such a rectangle is drawn and hit over the whole screen, whatever its shape.
    bool CoversCanvas() const;
    static bool CoversCanvas(Vec2 center, Vec2 size);
};

class UiImage : public UiRect {
  public:
    UiImage() { kinds |= kUiImage; }
    int picture = -1;
    Color color{};
    float fillAmount = 1.0f;  // horizontal fill from the left
    bool preserveAspect = false;
    // Drawn large enough to fill the whole screen (as every image that covers the canvas is).
    bool coverScreen = false;
    void SetPicture(std::string_view name) { picture = PictureBank::Get().Id(name); }
};

enum class TextAlign { Left, Center, Right };

class UiText : public UiRect {
  public:
    UiText() {
        kinds |= kUiText;
        raycastTarget = false;
    }
    std::string text;
    float fontSize = 24;
    Color color{};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color outline{0, 0, 0, 0};  // alpha 0: none
};

// Calls onClick when a press that began on it ends on it. Looks pressed while held.
class UiButton : public Behaviour {
  public:
    std::function<void()> onClick;
    bool interactable = true;
    float pressedScale = 0.92f;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    bool pressed = false;  // the finger is down on it now
    void Click();          // as if the player tapped it (keyboard, simulator)
};

class ScrollBar : public UiRect {
  public:
    float value = 0;  // 0 top/left ... 1 bottom/right
    float handle = 0.2f;
    bool vertical = true;
};

// A window onto a larger content object that the finger drags, with inertia.
class ScrollRect : public Behaviour {
  public:
    GameObject* content = nullptr;
    Vec2 viewSize{480, 800};
    float contentHeight = 800;
    float contentWidth = 480;
    bool vertical = true;
    bool horizontal = false;
    float decelerationRate = 0.135f;  // velocity left after one second
    ScrollBar* bar = nullptr;
    Vec2 velocity{};
    bool dragging = false;
    // 0 top ... 1 bottom (vertical)
    float VerticalPosition() const;
    void SetVerticalPosition(float p);
    void LateUpdate() override;
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();
    void Scroll(float canvasUnits);  // mouse wheel

  private:
    Vec2 last_{};
    Vec2 start_{};
    double lastTime_ = 0;
    void Clamp();
};

}  // namespace velmora
