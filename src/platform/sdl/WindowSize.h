#pragma once
#include <SDL.h>

namespace velmora::sdl {

// The window's size as the display server has it, which is not always SDL's idea of it: on
// X11 without a window manager a request for full screen changes SDL's size at once, but
// nothing ever resizes the window, so SDL goes on drawing for a size the window does not have.
// False when the server cannot be asked (another video driver); then SDL's size holds.
bool ActualWindowSize(SDL_Window* window, int* w, int* h);

// After a switch to or from full screen has had time to take: when the display server's
// window is not the size SDL believes, SDL leaves full screen and is told the real size, so
// the picture is drawn for the window that is there. True when it had to (the window is then
// not in full screen).
bool FollowActualSize(SDL_Window* window);

}  // namespace velmora::sdl
