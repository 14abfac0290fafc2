#include "platform/sdl/InputRouter.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Overlay.h"

namespace velmora::sdl {

void InputRouter::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawW_ = std::max(1, drawableW);
    drawH_ = std::max(1, drawableH);
}

Vec2 InputRouter::ToPixels(float x, float y) const {
    return {x * float(drawW_) / float(windowW_), y * float(drawH_) / float(windowH_)};
}

void InputRouter::Down(Vec2 px) {
    if (overlays_) {
        // Cards live on the design canvas with the origin at its top-left corner.
        float cx = (px.x - Screen::viewX) / Screen::viewW * OverlayLayer::kWidth;
        float cy = (px.y - Screen::viewY) / Screen::viewH * OverlayLayer::kHeight;
        if (overlays_->OnTap(cx, cy)) {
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

InputRouter::~InputRouter() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputRouter::EnableGamepads() {
    if (gamepads_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no controllers then
    gamepads_ = true;
    // Controllers already plugged in arrive as "added" events too.
}

void InputRouter::Gamepad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!gamepads_) break;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < pads_.size(); ++i)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == e.cdevice.which) {
                    SDL_GameControllerClose(pads_[i]);
                    pads_.erase(pads_.begin() + long(i));
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::PushKey(Key::Up); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::PushKey(Key::Down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::PushKey(Key::Left); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::PushKey(Key::Right); break;
                case SDL_CONTROLLER_BUTTON_A: Input::PushKey(Key::Enter); break;
                case SDL_CONTROLLER_BUTTON_B: Input::PushKey(Key::Back); break;
                case SDL_CONTROLLER_BUTTON_X: Input::PushKey(Key::H); break;
                case SDL_CONTROLLER_BUTTON_Y:
                case SDL_CONTROLLER_BUTTON_BACK: Input::PushKey(Key::Tab); break;
                case SDL_CONTROLLER_BUTTON_START: Input::PushKey(Key::P); break;
                default: break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The stick is an arrow once it leans well over, and again only after it has come
            // most of the way back, so one lean is one step.
            constexpr int kLean = 16000, kBack = 8000;
            const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            if (!x && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            int& held = x ? stickX_ : stickY_;
            const int v = e.caxis.value;
            if (held == 0 && (v > kLean || v < -kLean)) {
                held = v > 0 ? 1 : -1;
                // SDL's y axis grows downwards
                Input::PushKey(x ? (held > 0 ? Key::Right : Key::Left) : (held > 0 ? Key::Down : Key::Up));
            } else if (held != 0 && v < kBack && v > -kBack) {
                held = 0;
            }
            break;
        }
        default: break;
    }
}

InputRouter::Result InputRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return Result::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return Result::Redraw;
                default: return Result::None;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerHeld_) break;
            mouseHeld_ = true;
            Down(ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
            Move(ToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            Up(ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (fingerHeld_ || mouseHeld_) break;  // only the first finger plays
            fingerHeld_ = true;
            finger_ = e.tfinger.fingerId;
            Down({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_FINGERMOTION:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            Move({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_FINGERUP:
            if (!fingerHeld_ || e.tfinger.fingerId != finger_) break;
            fingerHeld_ = false;
            Up({e.tfinger.x * float(drawW_), e.tfinger.y * float(drawH_)});
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: Gamepad(e); break;
        case SDL_MOUSEWHEEL: {
            float dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy != 0) Input::PushWheel(dy);
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            bool repeat = e.key.repeat != 0;
            if (k.scancode == SDL_SCANCODE_AC_BACK || k.sym == SDLK_ESCAPE) {
                if (!repeat) Input::PushKey(Key::Back);
                break;
            }
            switch (k.sym) {
                case SDLK_LEFT: Input::PushKey(Key::Left); break;
                case SDLK_RIGHT: Input::PushKey(Key::Right); break;
                case SDLK_UP: Input::PushKey(Key::Up); break;
                case SDLK_DOWN: Input::PushKey(Key::Down); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!repeat) Input::PushKey(Key::Enter);
                    break;
                case SDLK_SPACE:
                    if (!repeat) Input::PushKey(Key::Space);
                    break;
                case SDLK_TAB:
                    if (!repeat) Input::PushKey(Key::Tab);
                    break;
                case SDLK_p:
                    if (!repeat) Input::PushKey(Key::P);
                    break;
                case SDLK_h:
                    if (!repeat) Input::PushKey(Key::H);
                    break;
                case SDLK_F11:
                    if (repeat) break;
                    Input::PushKey(Key::F11);
                    return Result::ToggleFullscreen;
                default: break;
            }
            break;
        }
        default: break;
    }
    return Result::None;
}

}  // namespace velmora::sdl
