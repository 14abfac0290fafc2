/*
 * Compares the size the X server reports for a window with the size SDL holds and brings SDL into
 * line when they differ. ActualWindowSize does the asking, and FollowActualSize changes nothing
 * unless that succeeds, so under another video driver SDL's state is left alone.
 */
#include "platform/sdl/WindowSize.h"

#include <SDL_syswm.h>

#include <string>

#include "platform/core/Log.h"

namespace velmora::sdl {

bool ActualWindowSize(SDL_Window* window, int* w, int* h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct it fills, so it has to be set before
    // the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has libX11 loaded already for its X11 driver; the game itself does not link it.
    using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned int*,
                                unsigned int*, unsigned int*, unsigned int*);
    // Looked up once; a failed lookup is kept as well, so later calls return false without trying
    // again.
    static GetGeometry get = [] {
        void* lib = SDL_LoadObject("libX11.so.6");
        return lib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(lib, "XGetGeometry")) : nullptr;
    }();
    if (!get) return false;
    ::Window root;
    int x = 0, y = 0;
    unsigned int ww = 0, wh = 0, border = 0, depth = 0;
    if (!get(info.info.x11.display, info.info.x11.window, &root, &x, &y, &ww, &wh, &border, &depth))
        return false;
    *w = int(ww);
    *h = int(wh);
    return ww > 0 && wh > 0;
#else
    (void)window, (void)w, (void)h;
    return false;
#endif
}

bool FollowActualSize(SDL_Window* window) {
    int aw = 0, ah = 0, ww = 0, wh = 0;
    if (!ActualWindowSize(window, &aw, &ah)) return false;
    SDL_GetWindowSize(window, &ww, &wh);
    if (aw == ww && ah == wh) return false;
    Log::Line("window: the display kept the window at " + std::to_string(aw) + " x " +
              std::to_string(ah) + " (no window manager to make it full screen)");
    // Full screen is left first, so that the size set next applies to a plain window.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, aw, ah);
    return true;
}

}  // namespace velmora::sdl
