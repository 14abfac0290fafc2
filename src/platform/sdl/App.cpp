#include "platform/sdl/App.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/FrameTimes.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlInit.h"
#include "platform/sdl/WindowSize.h"
#include "platform/services/Overlay.h"

namespace velmora::sdl {

namespace {

constexpr int kDesignW = 480, kDesignH = 800;
constexpr double kLongestFrame = 0.25;  // a frame after a stall counts as this long at most
// The loop's slowest pace loses no game time.
static_assert(FramePacer::kStillFrame < kLongestFrame);

void Fail(const std::string& line) {
    Log::Problem("velmora: " + line);  // to standard error and the log file
}

// Whether a GPU is there to draw with. Without one SDL's default renderer would load Mesa's
// software OpenGL (about 100 MB and a few dozen threads) to do what SDL's own software
// renderer does in 10 MB on one thread.
bool LikelyHasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// The accelerated renderer may still be a software rasteriser (llvmpipe behind Xvfb or a
// remote display). Then the lean path is better.
bool IsSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    if (!name) return false;
    std::string s(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "lavapipe"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

// The window's frame renderer: draws only when the picture differs from the one on screen.
class WindowFrames : public FrameRenderer {
  public:
    WindowFrames(SDL_Window* w, SDL_Renderer* r, bool software, const OverlayLayer* overlays)
        : window_(w),
          r_(r),
          software_(software),
          painter_(r, software, SDL_GetWindowPixelFormat(w),
                   software ? std::function<SDL_Surface*()>([w] { return SDL_GetWindowSurface(w); })
                            : std::function<SDL_Surface*()>()),
          overlays_(overlays) {}

    Painter& painter() { return painter_; }
    void ForceRedraw() {
        force_ = true;
        painter_.Invalidate();
    }
    bool Presented() const { return presented_; }
    // The part of the window the last presented frame changed (where its items moved).
    long ChangedPixels() const { return changed_; }

    void Render() override {
        presented_ = false;
        BuildDrawList(list_);
        cards_.clear();
        if (overlays_) cards_ = overlays_->Cards();
        std::uint64_t h = painter_.Fingerprint(list_, cards_);
        if (!force_ && h == shown_) return;
        painter_.Draw(list_, cards_);
        const std::vector<soft::Rect>& damage = painter_.Damage();
        // What moved sets the pace, not what was redrawn: a frame drawn whole for a picture's
        // new look (a resampled copy made once it held a size) is still a small change.
        changed_ = painter_.MovedPixels();
        if (software_ && !damage.empty()) {
            // Only what changed goes to the display (the X server copies less, too).
            rects_.clear();
            for (const soft::Rect& d : damage) rects_.push_back({d.x, d.y, d.w, d.h});
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
        } else {
            SDL_RenderPresent(r_);
        }
        shown_ = h;
        force_ = false;
        presented_ = true;
    }

  private:
    SDL_Window* window_;
    SDL_Renderer* r_;
    bool software_;
    Painter painter_;
    const OverlayLayer* overlays_;
    DrawList list_;
    std::vector<OverlayCard> cards_;
    std::uint64_t shown_ = 0;
    bool force_ = true;
    bool presented_ = false;
    long changed_ = 0;
    std::vector<SDL_Rect> rects_;  // the damage as SDL takes it
};

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

// Painting pictures and loading scenes leave the heap full of freed blocks; once the screen
// settles, hand the whole free pages back to the system.
void GiveBackMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void UpdateScreen(SDL_Window* w, SDL_Renderer* r, InputRouter& input,
                  const OverlayLayer* overlays) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (SDL_GetRendererOutputSize(r, &dw, &dh) != 0 || dw <= 0 || dh <= 0) dw = ww, dh = wh;
    // A banner that shows or hides moves the game's canvas, from the frame after.
    Screen::SetBottomStrip(overlays ? overlays->BottomStrip() : 0);
    Screen::SetWindow(dw, dh);
    input.SetSizes(ww, wh, dw, dh);
}

// The task bar and the window switcher show this instead of a blank square.
void SetIcon(SDL_Window* w, const std::vector<std::uint8_t>& rgba, int size) {
    if (size <= 0 || rgba.size() != size_t(size) * size_t(size) * 4) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(w, s);  // SDL keeps its own copy
    SDL_FreeSurface(s);
}

// SDL's video start asks D-Bus for the session bus (for the screen saver and input methods).
// Where there is none, neither in the environment nor at $XDG_RUNTIME_DIR/bus, libdbus goes on
// to run dbus-launch to look for one on the X display: a fork and an exec or more before the
// window opens, to find nothing. Then the search is cut short with an address that cannot
// connect, for the video start only: programs the game starts later see the environment as
// it was.
bool InitVideoWithoutBusSearch() {
#if defined(__linux__) && !defined(__ANDROID__)
    constexpr const char* kBus = "DBUS_SESSION_BUS_ADDRESS";
    bool noBus = !std::getenv(kBus);
    if (noBus) {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
            std::error_code ec;
            noBus = !std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
        }
    }
    if (noBus) setenv(kBus, "unix:path=/dev/null/no-session-bus", 1);
    // The game takes no typed text, so the X input method SDL opens needs no table of
    // compose sequences (the locale's is half a megabyte once parsed). One the player named
    // in the environment is left as it is; programs started later see the environment as
    // it was.
    constexpr const char* kCompose = "XCOMPOSEFILE";
    const bool ownCompose = std::getenv(kCompose) != nullptr;
    if (!ownCompose) setenv(kCompose, "/dev/null", 1);
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (noBus) unsetenv(kBus);
    if (!ownCompose) unsetenv(kCompose);
    return ok;
#else
    return SDL_Init(SDL_INIT_VIDEO) == 0;
#endif
}

}  // namespace

int RunWindow(bool fullscreen, const AppHooks& hooks, const std::string& frameTimesPath) {
#if defined(__GLIBC__)
    // Pictures, sound clips and painting canvases are big and short-lived: kept out of the
    // heap, each goes back to the system when it is freed instead of leaving holes that the
    // process keeps as resident memory. (Setting it also stops glibc raising the threshold.)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The few worker threads (painting ahead, downloads) allocate little and seldom at the
    // same time as the loop: one heap for all of them instead of one more each, whose
    // leftovers stay resident.
    mallopt(M_ARENA_MAX, 1);
#endif
    bool gpu = LikelyHasGpu();
    // Read when the software renderer asks for the window's surface: draw straight into the
    // X11 framebuffer instead of through an OpenGL texture.
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is finger 0 already
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Velmora");
    // Without a display SDL falls back on its offscreen driver, whose window nobody sees.
    bool video = InitVideoWithoutBusSearch();
    const char* driver = video ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!video || !driver || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        std::fprintf(
            stderr,
            "velmora: no display to open the window on (%s); only --screenshot works without one\n",
            video ? "no X11 or Wayland display" : SDL_GetError());
        SDL_Quit();
        return kExitNoDisplay;
    }
    Sdl sdl;

    // 480 x 800, or the largest window of that shape the screen has room for.
    int w = kDesignW, h = kDesignH;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h + 40) {
        h = std::max(200, usable.h - 40);
        w = h * kDesignW / kDesignH;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#if defined(__linux__) && !defined(__ANDROID__)
    if (gpu) flags |= SDL_WINDOW_OPENGL;  // so the renderer need not remake (and remap) the window
#endif
    sdl.window =
        SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl.window) {
        std::fprintf(stderr, "velmora: cannot open the window (%s)\n", SDL_GetError());
        return kExitNoDisplay;
    }
    SDL_SetWindowMinimumSize(sdl.window, kDesignW / 4, kDesignH / 4);
    if (hooks.icon) SetIcon(sdl.window, hooks.icon(hooks.iconSize), hooks.iconSize);

    bool software = !gpu, vsync = false;
    if (gpu) {
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (sdl.renderer && IsSoftwareGl(sdl.renderer)) {
            SDL_DestroyRenderer(sdl.renderer);
            sdl.renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (sdl.renderer) {
            SDL_RendererInfo info;
            vsync = SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC);
        }
    }
    if (!sdl.renderer) {
        software = true;
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl.renderer) {
        Fail(std::string("cannot draw in the window: ") + SDL_GetError());
        return kExitFailed;
    }

    InputRouter input(hooks.overlays);
    input.EnableGamepads();
    UpdateScreen(sdl.window, sdl.renderer, input, hooks.overlays);
    // Something on screen at once; everything else comes after the window is up.
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderPresent(sdl.renderer);

    WindowFrames frames(sdl.window, sdl.renderer, software, hooks.overlays);
    {
        std::string why;
        std::optional<FontFiles> files;
        if (InitTtf(&why)) files = FindFonts(&why);
        if (!files) {
            Fail(why);
            return kExitFailed;
        }
        frames.painter().SetFonts(std::make_unique<FontCache>(*files));
    }
    auto mixer = std::make_unique<MixerAudio>();
    if (mixer->Open()) Audio::SetBackend(mixer.get());

    if (hooks.start) hooks.start();
    Engine& engine = Engine::Get();
    engine.SetRenderer(&frames);

    const double freq = double(SDL_GetPerformanceFrequency());
    auto now = [&] { return double(SDL_GetPerformanceCounter()) / freq; };
    double last = now();
    FrameTimes frameTimes;
    if (!frameTimesPath.empty() && !frameTimes.Open(frameTimesPath, last)) {
        Fail("cannot write the frame times to " + frameTimesPath);
        return kExitFailed;
    }
    int stillFrames = 0;
    FramePacer pacer;
    std::string shownScene;
    std::int64_t trimAt = -1;
    // The big pictures the scene on show has not drawn and nothing drew for a few seconds
    // (the last scene's backdrop, the backgrounds a level did not pick) are given back; one
    // that shows again is painted again (some 30 ms for a backdrop), so what the scene on
    // show drew once stays while it lasts.
    PictureBank& bank = PictureBank::Get();
    constexpr double kReleaseEvery = 1.0;
    constexpr std::uint64_t kPictureIdleMs = 3000;
    constexpr std::size_t kReleasedPictureBytes = 256 * 1024;
    std::uint64_t sceneShownMs = 0;
    double releaseAt = now() + kReleaseEvery;
    bool running = true;
    bool isFullscreen = fullscreen;
    // A window manager takes a moment to resize a window for full screen; then the sizes
    // are compared once.
    constexpr double kFullscreenSettle = 0.6;
    double checkSizeAt = fullscreen ? now() + kFullscreenSettle : -1;
    while (running) {
        double frameStart = now();
        SDL_Event e;
        bool events = false;
        while (SDL_PollEvent(&e)) {
            events = true;
            const bool lostFocus =
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
                e.type == SDL_APP_WILLENTERBACKGROUND;
            if (lostFocus && hooks.focusLost) hooks.focusLost();
            switch (input.Handle(e)) {
                case InputRouter::Result::Quit:
                    running = false;
                    break;
                case InputRouter::Result::ToggleFullscreen:
                    isFullscreen = !isFullscreen;
                    SDL_SetWindowFullscreen(sdl.window,
                                            isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    frames.ForceRedraw();
                    checkSizeAt = now() + kFullscreenSettle;
                    break;
                case InputRouter::Result::Redraw:
                    frames.ForceRedraw();
                    break;
                case InputRouter::Result::None:
                    break;
            }
        }
        if (!running) break;
        if (checkSizeAt >= 0 && frameStart >= checkSizeAt) {
            checkSizeAt = -1;
            if (FollowActualSize(sdl.window)) {
                isFullscreen = false;
                frames.ForceRedraw();
            }
        }
        UpdateScreen(sdl.window, sdl.renderer, input, hooks.overlays);
        bank.SetClock(SDL_GetTicks64());

        double dt = std::min(frameStart - last, kLongestFrame);
        last = frameStart;
        if (hooks.overlays) hooks.overlays->Update(float(dt));
        if (hooks.perFrame) hooks.perFrame(float(dt));
        engine.Frame(float(dt));
        if (frameTimes.IsOpen())
            frameTimes.Note(frameStart, now(), frames.Presented(), engine.ActiveScene());
        if (hooks.quitRequested && hooks.quitRequested()) break;

        stillFrames = frames.Presented() ? 0 : stillFrames + 1;
        pacer.Note(frames.Presented(),
                   double(frames.ChangedPixels()) /
                       std::max(1.0, double(Screen::viewW) * double(Screen::viewH)),
                   events);
        // After a scene is built (and its pictures painted), and whenever the screen settles.
        if (engine.ActiveScene() != shownScene) {
            shownScene = engine.ActiveScene();
            trimAt = Time::frameCount + 10;
            sceneShownMs = SDL_GetTicks64();
        }
        if (stillFrames == FramePacer::kWindow || Time::frameCount == trimAt) GiveBackMemory();
        if (frameStart >= releaseAt) {
            releaseAt = frameStart + kReleaseEvery;
            if (bank.ReleaseUnread(sceneShownMs, kPictureIdleMs, kReleasedPictureBytes) > 0)
                GiveBackMemory();
        }
        if (frames.Presented() && vsync) continue;  // the present waited for the display
        double period = pacer.Period();
        double wait = frameStart + period - now();
        if (wait > 0.0005) SDL_WaitEventTimeout(nullptr, std::max(1, int(wait * 1000.0)));
    }

    engine.SetRenderer(nullptr);
    Audio::SetBackend(nullptr);
    mixer.reset();
    return kExitOk;
}

int RunScreenshot(const std::string& path, int frames, const AppHooks& hooks) {
    std::string why;
    bool saved = false;
    {
        Offscreen target(kDesignW, kDesignH);
        if (!target.ok() || !target.LoadFonts()) {
            Fail(target.error());
            return kExitFailed;
        }
        target.SetOverlays(hooks.overlays);
        Headless::Init(kDesignW, kDesignH);
        if (hooks.start) hooks.start();
        Engine& engine = Engine::Get();
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1) engine.SetRenderer(&target);  // only the last frame is drawn
            if (hooks.overlays) hooks.overlays->Update(Headless::kFrame);
            if (hooks.perFrame) hooks.perFrame(Headless::kFrame);
            engine.Frame(Headless::kFrame);
        }
        engine.SetRenderer(nullptr);
        saved = target.SavePng(path, &why);
    }
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    if (!saved) {
        Fail(why);
        return kExitFailed;
    }
    Log::Line("screenshot saved: " + path);
    return kExitOk;
}

}  // namespace velmora::sdl
