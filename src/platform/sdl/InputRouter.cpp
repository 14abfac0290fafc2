/*
 * Translates SDL events into the game's pointer, wheel and key input, giving overlay cards the
 * first say over presses and keys. Handle is the entry point; controller events go through Gamepad
 * and meet the keyboard in SendKey, where CardKey may keep the key. For pointers, Down decides
 * whether a card or the game owns the press, and swallowed_ carries that decision to Move and Up.
 * Mouse and finger exclude each other, so one press is followed at a time. Positions are converted
 * with the sizes from SetSizes, which must be kept current.
 */
#include "platform/sdl/InputRouter.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Overlay.h"

namespace velmora::sdl {

void InputRouter::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    // Sizes are divided by later, so a window reported as 0 wide or high must not get through.
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawW_ = std::max(1, drawableW);
    drawH_ = std::max(1, drawableH);
}

// Mouse positions come in window units, which differ from pixels on a scaled display: with a
// window 480 wide and a drawable 960 wide, x 100 becomes 200.
Vec2 InputRouter::ToPixels(float x, float y) const {
    return {x * float(drawW_) / float(windowW_), y * float(drawH_) / float(windowH_)};
}

void InputRouter::Down(Vec2 px) {
    if (overlays_) {
        // Cards live on their own 480 x 800 frame with the origin at its top-left corner.
        float cx = (px.x - Screen::cardsX) / Screen::cardsW * OverlayLayer::kWidth;
        float cy = (px.y - Screen::cardsY) / Screen::cardsH * OverlayLayer::kHeight;
        if (overlays_->OnTap(cx, cy)) {
            // The card has acted on the press itself, so the rest of this gesture is kept from the
            // game, which would otherwise see a move and a release without a press.
            swallowed_ = true;
            return;
        }
    }
    swallowed_ = false;
    Input::PushDown(px);
}

void InputRouter::Move(Vec2 px) {
    if (!swallowed_) Input::PushMove(px);
}

void InputRouter::Up(Vec2 px) {
    if (swallowed_) {
        swallowed_ = false;
        return;
    }
    Input::PushUp(px);
}

// Keyboard and controller keys both pass here, so the cards treat them alike.
void InputRouter::SendKey(Key k) {
    if (!CardKey(k)) Input::PushKey(k);
}

// True means the key was used up. While a modal card is showing that goes for every key, even one
// that does nothing, so none reaches the game behind it.
bool InputRouter::CardKey(Key k) {
    if (!overlays_ || !overlays_->ModalActive()) {
        // Forgets the chosen button, so the next modal card starts with none chosen.
        cardButton_ = -1;
        return false;
    }
    // top points into this vector, so it has to live until the buttons have been read.
    const std::vector<OverlayCard> cards = overlays_->Cards();
    const OverlayCard* top = nullptr;
    for (const auto& c : cards)
        if (c.modal) top = &c;  // back to front: the last modal card is on top
    // Holds enabled buttons only, so cardButton_ is an index into this list and not into the
    // card's own buttons.
    std::vector<OverlayRect> buttons;
    if (top)
        for (const auto& b : top->buttons)
            if (b.enabled) buttons.push_back(b.rect);
    const int n = int(buttons.size());
    if (n == 0) return true;  // nothing to press yet (an ad's close counts down)
    // The list may have shrunk since the last key: index 3 with two buttons left becomes 1.
    if (cardButton_ >= n) cardButton_ = n - 1;
    auto centre = [&](int i) {
        return Vec2{buttons[size_t(i)].x + buttons[size_t(i)].w * 0.5f,
                    buttons[size_t(i)].y + buttons[size_t(i)].h * 0.5f};
    };
    switch (k) {
        case Key::Tab:
        case Key::Right:
        case Key::Down:
        case Key::Left:
        case Key::Up: {
            const bool back = k == Key::Left || k == Key::Up;
            // Forward starts at the first button and back at the last. Going back adds n - 1 so
            // that the remainder never sees a negative number: with three buttons, 0 goes to (0 +
            // 2) % 3 = 2.
            cardButton_ =
                cardButton_ < 0 ? (back ? n - 1 : 0) : (cardButton_ + (back ? n - 1 : 1)) % n;
            // The pointer shows which button Enter will press.
            const Vec2 c = centre(cardButton_);
            // The reverse of the mapping in Down, from card frame to pixels. The warp below wants
            // window units, so it also undoes ToPixels.
            const float px = Screen::cardsX + c.x / OverlayLayer::kWidth * Screen::cardsW;
            const float py = Screen::cardsY + c.y / OverlayLayer::kHeight * Screen::cardsH;
            // Without keyboard focus the pointer stays where it is, but the choice has still
            // moved.
            if (SDL_Window* w = SDL_GetKeyboardFocus())
                SDL_WarpMouseInWindow(w, int(px * float(windowW_) / float(drawW_)),
                                      int(py * float(windowH_) / float(drawH_)));
            break;
        }
        case Key::Enter:
        case Key::Space:
            // With no button chosen yet, Enter and Space do nothing. The centre is already in card
            // coordinates, so it goes to OnTap unconverted.
            if (cardButton_ >= 0) {
                const Vec2 c = centre(cardButton_);
                overlays_->OnTap(c.x, c.y);
                cardButton_ = -1;  // the card may have changed or gone
            }
            break;
        default:
            break;  // the back, pause and hint keys wait until the card has gone
    }
    return true;
}

InputRouter::~InputRouter() {
    // The controllers have to be closed while their subsystem is still running.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputRouter::EnableGamepads() {
    // SDL counts subsystem starts, and the destructor quits just once, so a second call must not
    // start it again. After a failed start gamepads_ stays false and a later call can try again.
    if (gamepads_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no controllers then
    gamepads_ = true;
    // Controllers already plugged in arrive as "added" events too.
}

void InputRouter::Gamepad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!gamepads_) break;
            // In an added event, which is a device index, as SDL_GameControllerOpen wants it. In
            // the removed event below it is an instance id, so that one is compared with each open
            // controller's joystick.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < pads_.size(); ++i)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) ==
                    e.cdevice.which) {
                    SDL_GameControllerClose(pads_[i]);
                    pads_.erase(pads_.begin() + long(i));
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Buttons become the keys the keyboard sends, so no other code needs to know about
            // controllers. Y shares the Tab key with the Back button.
            switch (e.cbutton.button) {
                // clang-format off
                case SDL_CONTROLLER_BUTTON_DPAD_UP: SendKey(Key::Up); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: SendKey(Key::Down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: SendKey(Key::Left); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: SendKey(Key::Right); break;
                case SDL_CONTROLLER_BUTTON_A: SendKey(Key::Enter); break;
                case SDL_CONTROLLER_BUTTON_B: SendKey(Key::Back); break;
                case SDL_CONTROLLER_BUTTON_X: SendKey(Key::H); break;
                // clang-format on
                case SDL_CONTROLLER_BUTTON_Y:
                // clang-format off
                case SDL_CONTROLLER_BUTTON_BACK: SendKey(Key::Tab); break;
                case SDL_CONTROLLER_BUTTON_START: SendKey(Key::P); break;
                default: break;
                    // clang-format on
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The stick is an arrow once it leans well over, and again only after it has come
            // most of the way back, so one lean is one step.
            constexpr int kLean = 16000, kBack = 8000;
            const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            if (!x && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            // Each axis remembers its own lean. Readings of 17000, 12000 and 17000 make one step,
            // because 12000 is not yet back; after 7000 the next lean counts again.
            int& held = x ? stickX_ : stickY_;
            const int v = e.caxis.value;
            if (held == 0 && (v > kLean || v < -kLean)) {
                held = v > 0 ? 1 : -1;
                // SDL's y axis grows downwards
                SendKey(x ? (held > 0 ? Key::Right : Key::Left) : (held > 0 ? Key::Down : Key::Up));
            } else if (held != 0 && v < kBack && v > -kBack) {
                held = 0;
            }
            break;
        }
        default:
            break;
    }
}

// Most events are passed on from here and return None. The other results ask the caller to act on
// the window or the program.
InputRouter::Result InputRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // The window's content may be lost or have the wrong size after these, so a frame
                // is needed even if the game itself has not changed.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return Result::Redraw;
                default:
                    return Result::None;
            }
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event with this id. The finger events below
            // already handle it, so without this test one tap would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                fingerHeld_)
                break;
            mouseHeld_ = true;
            Down(ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement without a held button is dropped, so the game sees drags but no hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            Move(ToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseHeld_)
                break;
            mouseHeld_ = false;
            Up(ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (fingerHeld_ || mouseHeld_) break;  // only the first finger plays
            fingerHeld_ = true;
            finger_ = e.tfinger.fingerId;
            // Finger positions are fractions of the window from 0 to 1, so they are multiplied by
            // the drawable size directly instead of going through ToPixels.
            Down({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_FINGERMOTION:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            Move({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_FINGERUP:
            // Another finger lifting must not end the press of the one being followed.
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            fingerHeld_ = false;
            Up({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            Gamepad(e);
            break;
        case SDL_MOUSEWHEEL: {
            // Falls back to whole steps when there is no precise value. A flipped wheel has its
            // sign turned back, so the game gets one direction whatever the system's scroll
            // setting.
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy != 0) Input::PushWheel(dy);
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            // Only the arrows act again while held down. The other keys act once per press, so
            // holding P does not flicker between pause and play.
            bool repeat = e.key.repeat != 0;
            if (k.scancode == SDL_SCANCODE_AC_BACK || k.sym == SDLK_ESCAPE) {
                if (!repeat) SendKey(Key::Back);
                break;
            }
            switch (k.sym) {
                // clang-format off
                case SDLK_LEFT: SendKey(Key::Left); break;
                case SDLK_RIGHT: SendKey(Key::Right); break;
                case SDLK_UP: SendKey(Key::Up); break;
                case SDLK_DOWN: SendKey(Key::Down); break;
                // clang-format on
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!repeat) SendKey(Key::Enter);
                    break;
                case SDLK_SPACE:
                    if (!repeat) SendKey(Key::Space);
                    break;
                case SDLK_TAB:
                    if (!repeat) SendKey(Key::Tab);
                    break;
                case SDLK_p:
                    if (!repeat) SendKey(Key::P);
                    break;
                case SDLK_h:
                    if (!repeat) SendKey(Key::H);
                    break;
                case SDLK_F11:
                    if (repeat) break;
                    // A modal card may keep this key from the game, but the caller is still told
                    // to switch, so full screen works with a card showing.
                    SendKey(Key::F11);
                    return Result::ToggleFullscreen;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return Result::None;
}

}  // namespace velmora::sdl
