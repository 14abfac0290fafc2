#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class BoxCollider2D;
class UiRect;

// Keys the game reads besides the back key (desktop play and accessibility).
enum class Key : std::uint8_t { Back, Left, Right, Up, Down, Enter, Space, Tab, P, H, F11, Count };

// Finger 0 (the left mouse button on the desktop) and the keys, as seen by this frame.
class Input {
  public:
    // Backends and the headless harness feed raw events; they apply at the next frame start.
    static void PushDown(Vec2 px);
    static void PushMove(Vec2 px);
    static void PushUp(Vec2 px);
    static void PushKey(Key k);
    static void PushWheel(float dy);

    static bool GetMouseButtonDown() { return down_; }  // pressed this frame
    static bool GetMouseButton() { return held_; }      // down now
    static bool GetMouseButtonUp() { return up_; }      // released this frame
    static Vec2 mousePosition() { return pos_; }        // window pixels, origin top-left
    static bool GetKeyDown(Key k) { return keys_[int(k)]; }
    static bool BackPressed() { return GetKeyDown(Key::Back); }
    static float Wheel() { return wheel_; }
    // True while the current press started over a widget that takes touches.
    static bool PointerOverUi() { return overUi_; }
    // The topmost widget that would take a touch at this canvas point (nullptr: none).
    static UiRect* WidgetAt(Vec2 canvasPoint);

    // Runs at the start of each frame: applies the queued events, then the widgets and the
    // colliders' touch callbacks.
    static void BeginFrame();
    static void Reset();

  private:
    struct Event {
        enum Kind : std::uint8_t { Down, Move, Up, KeyDown, Scroll } kind;
        Vec2 p;
        Key key;
        float wheel;
    };
    static inline std::vector<Event> queue_;
    static inline bool down_ = false, held_ = false, up_ = false, overUi_ = false;
    static inline Vec2 pos_{};
    static inline bool keys_[int(Key::Count)] = {};
    static inline float wheel_ = 0;
};

// A touch area in the world: a box around its object's position.
class BoxCollider2D : public Component {
  public:
    BoxCollider2D() { kinds |= kCollider; }
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool Contains(Vec2 world) const;
};

struct Physics2D {
    // The enabled, active collider under a world point that is nearest the viewer (smallest
    // world z; among equals, the one created last). nullptr when there is none.
    static BoxCollider2D* OverlapPoint(Vec2 world);
};

}  // namespace velmora
