#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
class OverlayLayer;
}

namespace velmora::sdl {

// What the game binary plugs into the frame loop.
struct AppHooks {
    // The services' cards, drawn over everything; a tap goes to them before the game.
    OverlayLayer* overlays = nullptr;
    // Runs once the window shows (or the offscreen picture exists): register and load the
    // first scene. Whatever the first frame does not need should wait until after it.
    std::function<void()> start;
    // Runs every frame before the engine's frame, with the unscaled frame time (services).
    std::function<void(float)> perFrame;
    // Asked after every frame: true ends the loop (the game's own quit, e.g. back on home).
    std::function<bool()> quitRequested;
    // The window lost the focus or the app is going to the background.
    std::function<void()> focusLost;
    // The window's icon: straight RGBA bytes, iconSize x iconSize, row 0 at the top (the
    // same picture as the desktop entry's icon). Empty: the display's default.
    std::function<std::vector<std::uint8_t>(int size)> icon;
    int iconSize = 64;
};

// Exit statuses of the game binary.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // e.g. the font is missing, the PNG cannot be written
inline constexpr int kExitNoDisplay = 2;  // also used for a bad command line
inline constexpr int kExitAlreadyRunning = 3;  // another copy plays on the same data folder

// The game in a resizable portrait window until it is closed. Without a display it prints
// one line to standard error and returns kExitNoDisplay. With a `frameTimesPath` each
// frame's time is written there (FrameTimes).
int RunWindow(bool fullscreen, const AppHooks& hooks, const std::string& frameTimesPath = {});

// The game without a window: `frames` frames of 1/60 s; the last one is drawn into a
// 480 x 800 picture and saved as a PNG at `path`.
int RunScreenshot(const std::string& path, int frames, const AppHooks& hooks);

}  // namespace velmora::sdl
