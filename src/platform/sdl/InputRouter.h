#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace velmora {
class OverlayLayer;
}

namespace velmora::sdl {

// Turns SDL events into the engine's input: the left mouse button and the first finger on
// the screen are finger 0, Escape and the phone's back key are the back key. Positions are
// pixels of the drawable (HiDPI windows report the mouse in points, so they are scaled), the
// same pixels the letterboxed view is computed in. A press on a services card goes to the
// card and not to the game, and so does the rest of that press. While such a card covers the
// game, the keys work the card instead: Tab and the arrows move the mouse pointer onto its
// next enabled button, Enter or Space presses that button, and no key reaches the game.
class InputRouter {
  public:
    explicit InputRouter(OverlayLayer* overlays = nullptr) : overlays_(overlays) {}
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Opens every game controller plugged in now or later. A controller sends the same keys
    // as the keyboard: the d-pad and the left stick are the arrows, A is Enter, B the back
    // key, X the hint key, Y and Back are Tab, Start the pause key.
    void EnableGamepads();

    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);

    enum class Result { None, Quit, ToggleFullscreen, Redraw };
    Result Handle(const SDL_Event& e);

    Vec2 ToPixels(float windowX, float windowY) const;

  private:
    void Down(Vec2 px);
    void Move(Vec2 px);
    void Up(Vec2 px);
    void Gamepad(const SDL_Event& e);
    // A key for the game, unless a services card covers it: then the key works the card.
    void SendKey(Key k);
    bool CardKey(Key k);

    OverlayLayer* overlays_;
    int windowW_ = 480, windowH_ = 800, drawW_ = 480, drawH_ = 800;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    bool swallowed_ = false;  // the current press belongs to an overlay card
    bool gamepads_ = false;
    std::vector<SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0;  // where the left stick points now: -1, 0 or 1
    int cardButton_ = -1;          // the chosen button of the covering card, -1 none yet
};

}  // namespace velmora::sdl
