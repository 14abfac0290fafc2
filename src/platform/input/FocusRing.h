#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace velmora {

class BoxCollider2D;
class UiButton;
class UiImage;

// Keyboard focus over whatever a finger could press right now: the buttons of the user
// interface and, where a scene asks for them, touch areas in the world (the map's levels).
// Tab walks them in reading order, the arrows move to the nearest one in that direction,
// Enter or Space presses the focused one. A button counts only when a tap at its centre
// would reach it, so a panel's cover hides what lies under it from the keys as it does
// from the finger. The focused target wears a ring drawn over everything; a real touch
// takes the focus away again.
//
// One persistent instance (Install). The hooks are how a game tells the ring about its
// world; all may stay empty.
class FocusRing : public Behaviour {
  public:
    static inline FocusRing* ring = nullptr;
    // Creates the persistent object once; later calls return the same ring.
    static FocusRing& Install();

    // Which world touch areas take focus, e.g. `o.Get<LevelButton>()`. Empty: none.
    static inline std::function<bool(const GameObject&)> worldTargets;
    // True while something in the world plays with the arrows and Enter itself (a board
    // with its own cursor). Then the arrows leave it alone until Tab reaches a button, and
    // Tab past the last button hands the keys back to the world.
    static inline std::function<bool()> worldTakesKeys;
    // Brings a focused world target that lies off screen into view (scrolls the map).
    static inline std::function<void(Vec3 world)> revealWorld;

    struct Target {
        UiButton* button = nullptr;         // a button of the user interface, or
        BoxCollider2D* collider = nullptr;  // a touch area in the world
        Vec2 centre;                        // canvas units
        Vec2 size;
        bool operator==(const Target& o) const {
            return button == o.button && collider == o.collider;
        }
    };
    // What the keys can reach now, in reading order (rows from the top, left to right).
    std::vector<Target> Targets() const;

    bool HasFocus() const;
    Target Focused() const;  // empty when nothing is focused
    void Focus(const Target& t);
    void Clear();

    // The key actions, also for a gamepad or a test.
    void Next();
    void Move(Vec2 direction);  // canvas axes: (1, 0) right, (0, 1) up
    void Activate();

    Color colour{1.0f, 0.86f, 0.18f, 1};  // the ring; a dark edge runs round it

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

  private:
    bool Valid(const Target& t) const;
    void PlaceRing();
    Handle<UiButton> button_;
    Handle<BoxCollider2D> collider_;
    Handle<GameObject> ringRoot_;
    std::vector<Handle<UiImage>> bars_;
    int ownTaps_ = 0;  // presses of our own making still to arrive through the input
};

}  // namespace velmora
