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
