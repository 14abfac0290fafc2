#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/services/Overlay.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebStorage.h"

namespace {

// (JavaScript, which clang-format would take apart.)
// clang-format off
// One changed rectangle of the RGBA frame onto the canvas: the image is a view of the wasm
// heap, so nothing is copied but by putImageData itself, and only the rectangle.
EM_JS(void, PutFrame, (const std::uint8_t* rgba, int w, int h, int x, int y, int rw, int rh), {
    var c = Module.canvas;
    if (!c) return;
    var f = Module.velmoraFrame;
    // Made again when the frame moved or the heap grew (a grown heap is a new buffer).
    if (!f || f.ptr != rgba || f.w != w || f.h != h || f.buffer !== HEAPU8.buffer) {
        f = Module.velmoraFrame = {
            ptr: rgba, w: w, h: h, buffer: HEAPU8.buffer,
            image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h),
            context: c.getContext("2d", { alpha: false }),
        };
    }
    f.context.putImageData(f.image, 0, 0, x, y, rw, rh);
})
// The safe-area insets in CSS pixels, from the page's #safe-area padding (top, right,
// bottom, left); zeros without it.
EM_JS(void, ReadSafeArea, (float* out), {
    var e = document.getElementById('safe-area');
    var s = e ? getComputedStyle(e) : null;
    var sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = s ? (parseFloat(s[sides[i]]) || 0) : 0;
})
// The browser's back gesture (or button): an entry of our own on the history, so that going
// back arrives here as a popstate, counted, and the entry is put back for the next one. On
// leaving the game the trap lets go and the history goes back for real.
EM_JS(void, TrapBack, (), {
    Module.velmoraBack = 0;
    Module.velmoraLeaving = false;
    history.pushState({ velmora: 1 }, "");
    window.addEventListener('popstate', function () {
        if (Module.velmoraLeaving) { history.back(); return; }
        Module.velmoraBack++;
        history.pushState({ velmora: 1 }, "");
    });
})
EM_JS(int, TakeBackPresses, (), {
    var n = Module.velmoraBack || 0;
    Module.velmoraBack = 0;
    return n;
})
EM_JS(void, LeavePage, (), {
    Module.velmoraLeaving = true;
    history.back();
})
// clang-format on

}  // namespace

namespace velmora::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kLongestFrame = 0.25;  // a frame after a stall counts as this long at most
// As on the desktop: a screen that has drawn at most a few small changes over the last half
// second, with no input, runs ten frames a second until input comes, a bigger change, or two
// drawn frames in a row.
constexpr int kIdleAfterFrames = 30;
constexpr int kIdleDrawnFrames = 3;
constexpr double kIdleFrameMs = 100;
constexpr double kSmallChange = 0.03;  // of the canvas: a bigger change is movement

struct Page {
    WebHooks hooks;
    std::unique_ptr<CanvasPainter> painter;
    std::unique_ptr<WebAudio> audio;
    PageStats stats;
    DrawList list;
    std::vector<OverlayCard> cards;
    double lastMs = 0;
    double cssW = 0, cssH = 0, dpr = 0;
    float safe[4] = {0, 0, 0, 0};
    int sizeChecks = 0;
    bool presented = false;
    long changed = 0;  // pixels the last presented frame changed
    std::uint32_t drawnBits = 0, busyBits = 0;
    bool slow = false;
    bool input = false;  // an event since the last frame
    bool left = false;
    // finger 0: the first finger down while none is held; the mouse when no finger is
    int finger = -1;
    bool mouseHeld = false;
    bool swallowed = false;  // the current press belongs to a services card
};

Page* g_page = nullptr;

class CanvasFrames : public FrameRenderer {
  public:
    void Render() override {
        Page& p = *g_page;
        p.presented = false;
        const double began = emscripten_get_now();
        BuildDrawList(p.list);
        p.cards.clear();
        if (p.hooks.overlays) p.cards = p.hooks.overlays->Cards();
        if (!p.painter->Draw(p.list, p.cards)) return;
        p.changed = 0;
        for (const soft::Rect& r : p.painter->Damage()) {
            PutFrame(p.painter->Rgba(), p.painter->Width(), p.painter->Height(), r.x, r.y, r.w,
                     r.h);
            p.changed += long(r.w) * long(r.h);
        }
        p.presented = true;
        ++p.stats.framesDrawn;
        p.stats.lastDrawMs = emscripten_get_now() - began;
    }
};

CanvasFrames g_frames;

// Device pixels of the canvas for a point in CSS pixels of the canvas element.
Vec2 ToPixels(double x, double y) {
    const Page& p = *g_page;
    const double sx = p.cssW > 0 ? double(p.stats.width) / p.cssW : 1;
    const double sy = p.cssH > 0 ? double(p.stats.height) / p.cssH : 1;
    return {float(x * sx), float(y * sy)};
}

void Down(Vec2 px) {
    Page& p = *g_page;
    p.input = true;
    if (p.hooks.overlays) {
        // Cards live on their own 480 x 800 frame with the origin at its top-left corner.
        const float cx = (px.x - Screen::cardsX) / Screen::cardsW * OverlayLayer::kWidth;
        const float cy = (px.y - Screen::cardsY) / Screen::cardsH * OverlayLayer::kHeight;
        if (p.hooks.overlays->OnTap(cx, cy)) {
            p.swallowed = true;
            return;
        }
    }
    p.swallowed = false;
    Input::PushDown(px);
}

void Move(Vec2 px) {
    g_page->input = true;
    if (!g_page->swallowed) Input::PushMove(px);
}

void Up(Vec2 px) {
    Page& p = *g_page;
    p.input = true;
    if (p.swallowed) {
        p.swallowed = false;
        return;
    }
    Input::PushUp(px);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Page& p = *g_page;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 px = ToPixels(double(t.targetX), double(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (p.finger < 0 && !p.mouseHeld) {
                p.finger = int(t.identifier);
                Down(px);
            }
        } else if (int(t.identifier) == p.finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Move(px);
            } else {  // end or cancel
                Up(px);
                p.finger = -1;
            }
        }
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zoom
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Page& p = *g_page;
    const Vec2 px = ToPixels(double(e->targetX), double(e->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || p.finger >= 0 || p.mouseHeld) return EM_FALSE;
            p.mouseHeld = true;
            Down(px);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !p.mouseHeld) return EM_FALSE;
            p.mouseHeld = false;
            Up(px);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (p.mouseHeld) Move(px);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    g_page->input = true;
    // Lines or pages become steps of the desktop's wheel; pixels are about 100 a step.
    const double dy = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaY;
    if (dy != 0) Input::PushWheel(float(-dy));
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;  // the browser's own keys
    const std::string key = e->key;
    struct Map {
        const char* name;
        Key key;
        bool repeats;
    };
    static const Map keys[] = {
        {"Escape", Key::Back, false},   {"Backspace", Key::Back, false},
        {"ArrowLeft", Key::Left, true}, {"ArrowRight", Key::Right, true},
        {"ArrowUp", Key::Up, true},     {"ArrowDown", Key::Down, true},
        {"Enter", Key::Enter, false},   {" ", Key::Space, false},
        {"Tab", Key::Tab, false},       {"p", Key::P, false},
        {"P", Key::P, false},           {"h", Key::H, false},
        {"H", Key::H, false},
    };
    for (const Map& m : keys) {
        if (key != m.name) continue;
        g_page->input = true;
        if (!e->repeat || m.repeats) Input::PushKey(m.key);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Page& p = *g_page;
    p.stats.hidden = e->hidden != 0;
    if (p.stats.hidden) {
        // The page may be dropped from here on without another event: progress first.
        if (p.hooks.focusLost) p.hooks.focusLost();
        WebStorage::Flush();
    } else {
        p.input = true;  // back at full speed, and the canvas drawn again
        if (p.painter) p.painter->Invalidate();
        p.lastMs = emscripten_get_now();  // the hidden time is no frame time
    }
    if (p.audio) p.audio->Suspend(p.stats.hidden);
    return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
    WebStorage::Flush();
    return nullptr;  // no question to the player
}

// A phone may have three device pixels to a CSS pixel; the canvas keeps at most two, which the
// browser scales up. The game is drawn on the CPU, so memory and drawing time follow the
// canvas's pixel count: at three a 390 x 844 screen is a 1170 x 2532 canvas of 3 million
// pixels and every kept copy of the screen is 12 MB; at two it is 1.3 million, and the
// difference is hard to see at arm's length.
constexpr double kMostCanvasPixelsPerCssPixel = 2.0;

double CanvasPixelsPerCssPixel(double devicePixelRatio) {
    return std::clamp(devicePixelRatio, 0.25, kMostCanvasPixelsPerCssPixel);
}

// The canvas follows its CSS size times the pixel ratio (at most two); the safe area is read again
// now and then, since a phone turned on its side changes it without a resize of the canvas.
void FollowCanvasSize() {
    Page& p = *g_page;
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double dpr = CanvasPixelsPerCssPixel(emscripten_get_device_pixel_ratio());
    const bool resized = w != p.cssW || h != p.cssH || dpr != p.dpr;
    if (resized || p.sizeChecks++ % 60 == 0) {
        float safe[4];
        ReadSafeArea(safe);
        if (resized || std::memcmp(safe, p.safe, sizeof safe) != 0) {
            std::memcpy(p.safe, safe, sizeof safe);
            Screen::SetSafeArea(float(safe[0] * dpr), float(safe[1] * dpr), float(safe[2] * dpr),
                                float(safe[3] * dpr));
            p.cssW = 0;  // fit again below
        }
    }
    if (w != p.cssW || h != p.cssH || dpr != p.dpr) {
        p.cssW = w;
        p.cssH = h;
        p.dpr = dpr;
        p.stats.width = std::max(1, int(std::lround(w * dpr)));
        p.stats.height = std::max(1, int(std::lround(h * dpr)));
        emscripten_set_canvas_element_size(kCanvas, p.stats.width, p.stats.height);
        if (p.painter) p.painter->Invalidate();  // a resized canvas is blank
        p.input = true;
    }
    // A banner that shows or hides moves the game's canvas, from the frame after.
    Screen::SetBottomStrip(p.hooks.overlays ? p.hooks.overlays->BottomStrip() : 0);
    Screen::SetWindow(p.stats.width, p.stats.height);
}

void Frame() {
    Page& p = *g_page;
    if (p.left) return;
    const double now = emscripten_get_now();
    for (int n = TakeBackPresses(); n > 0; --n) {
        p.input = true;
        Input::PushKey(Key::Back);
    }
    if (p.slow && !p.input && now - p.lastMs < kIdleFrameMs) return;
    FollowCanvasSize();
    const bool events = p.input;
    p.input = false;

    const double dt = std::min((now - p.lastMs) / 1000.0, kLongestFrame);
    p.lastMs = now;
    if (p.hooks.overlays) p.hooks.overlays->Update(float(dt));
    Engine::Get().Frame(float(dt));
    WebStorage::Tick(now);
    if (p.hooks.quitRequested && p.hooks.quitRequested()) {
        p.left = true;
        WebStorage::Flush();
        LeavePage();
        return;
    }

    const bool big = p.presented && double(p.changed) > kSmallChange * double(p.stats.width) *
                                                            double(p.stats.height);
    p.drawnBits = p.drawnBits << 1 | std::uint32_t(p.presented);
    p.busyBits = p.busyBits << 1 | std::uint32_t(events || big);
    const std::uint32_t window = (1u << kIdleAfterFrames) - 1;
    if (p.slow) {
        p.slow = !(events || big || (p.drawnBits & 3u) == 3u);
    } else {
        p.slow = std::popcount(p.drawnBits & window) <= kIdleDrawnFrames &&
                 (p.busyBits & window) == 0 && Time::frameCount >= kIdleAfterFrames;
    }
}

}  // namespace

const PageStats& Stats() {
    static const PageStats none;
    return g_page ? g_page->stats : none;
}

void RunInPage(WebHooks hooks) {
    g_page = new Page;  // lives as long as the page
    Page& p = *g_page;
    p.hooks = std::move(hooks);
    FollowCanvasSize();

    p.painter =
        std::make_unique<CanvasPainter>("/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf");
    if (!p.painter->HasFonts()) Log::Problem("velmora: the fonts are missing from the bundle");
    p.audio = std::make_unique<WebAudio>();
    if (p.audio->Open()) Audio::SetBackend(p.audio.get());

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    // Up and move on the whole window: a press that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
    TrapBack();

    if (p.hooks.start) p.hooks.start();
    Engine::Get().SetRenderer(&g_frames);
    p.lastMs = emscripten_get_now();
    // Every animation frame; the call does not return (main's stack is given up, not unwound).
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
}

}  // namespace velmora::web
