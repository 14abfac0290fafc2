#pragma once
#include <functional>

namespace velmora {
class OverlayLayer;
}

namespace velmora::web {

// What the game plugs into the page's frame loop (the browser's counterpart of sdl::AppHooks).
struct WebHooks {
    // The services' cards, drawn over everything; a touch goes to them before the game.
    OverlayLayer* overlays = nullptr;
    // Registers the scenes and loads the first one, once the canvas and the painter exist.
    std::function<void()> start;
    // Asked after every frame: true leaves the game (back on the home screen).
    std::function<bool()> quitRequested;
    // The page was hidden (another tab, the phone's home screen, the screen turned off).
    std::function<void()> focusLost;
};

// The game in the page's canvas (#canvas), driven by the browser's animation frames: the
// canvas is sized to its CSS size times the device pixel ratio and the game fits that screen
// as a desktop window does, inside the safe-area insets the page reports (#safe-area's
// padding). Touch is finger 0 (so is the left mouse button), the keys are the desktop's, and
// Escape or the browser's back gesture is the back key. A hidden page pauses play, writes the
// data folder to IndexedDB and stops the sound. The painter's frame goes onto the canvas with
// putImageData only when it changed. Returns at once; the browser runs the loop from then on.
void RunInPage(WebHooks hooks);

// What the page has done so far, for the probe.
struct PageStats {
    int framesDrawn = 0;        // frames put on the canvas
    double lastDrawMs = 0;      // the last drawn frame: painting and putting it on the canvas
    int width = 0, height = 0;  // the canvas in device pixels
    bool hidden = false;
};
const PageStats& Stats();

}  // namespace velmora::web
