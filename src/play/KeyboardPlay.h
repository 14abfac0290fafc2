#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace velmora {

class GameController;

// Plays a level from the keyboard (and a gamepad, which sends the same keys). The arrows
// move a cursor over the board; Enter or Space selects the jewel under it, and an arrow
// then swaps it with that neighbour. Every selection and swap is made by pressing the
// cell through the input, exactly as a finger would (down, one held frame, up), so the play
// controller's own selection and swap test decide what happens and when: there is no
// second set of rules for the keys. Enter on the selected jewel again lets it go.
// P presses the pause button (or, paused, the resume button) and H the hint button,
// whenever a finger could press them. The back key stays the play controller's.
//
// One persistent instance; it hands the arrows to the focus ring whenever a panel covers
// the board, and takes them back when the board shows again.
class KeyboardPlay : public Behaviour {
  public:
    static inline KeyboardPlay* keys = nullptr;
    // The persistent object (with the focus ring); later calls return the same one.
    static KeyboardPlay& Install();

    // Where the cursor starts on a new board (or the cell nearest to it).
    static constexpr int kStartX = 3, kStartY = 4;
    int cursorX = kStartX, cursorY = kStartY;

    // A play scene is running and no panel covers the board's centre.
    bool BoardTakesKeys() const;
    // The cursor shows once a key moved it, until a finger is used again.
    bool CursorShown() const { return shown_; }
    // A press of our own is still on its way through the input.
    bool Busy() const { return busy_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void SnapToCell();
    void BoardKeys();
    void Arrow(int dx, int dy);
    void Select();
    bool PressButton(const char* name) const;
    Vec2 CellWorld(int x, int y) const;
    Seq IEPressCell(int x, int y);
    void PlaceCursor();

    Handle<GameController> game_;  // the play controller the cursor belongs to
    Handle<GameObject> cursor_;
    bool shown_ = false;
    bool busy_ = false;
};

}  // namespace velmora
