// The window's drawn size follows the window the display server really has. Needs an X11
// display: ctest runs it under xvfb-run (window_follows_its_actual_size); without a display
// it skips.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/WindowSize.h"

namespace velmora::sdl {
namespace {

void Pump(double seconds) {
    Uint64 until = SDL_GetTicks64() + Uint64(seconds * 1000);
    SDL_Event e;
    while (SDL_GetTicks64() < until) {
        while (SDL_PollEvent(&e)) {
        }
        SDL_Delay(10);
    }
}

TEST(WindowSize, FullScreenWithoutAWindowManagerKeepsTheRealSize) {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no X11 display";
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "not X11";
    }
    SDL_Window* w = SDL_CreateWindow("size test", 0, 0, 240, 400, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    Pump(0.3);
    int aw = 0, ah = 0, sw = 0, sh = 0;
    ASSERT_TRUE(ActualWindowSize(w, &aw, &ah));
    EXPECT_EQ(aw, 240);
    EXPECT_EQ(ah, 400);
    // Xvfb runs no window manager: nobody grants the full screen, yet SDL takes the screen's
    // size as the window's at once.
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    Pump(0.6);
    ASSERT_TRUE(ActualWindowSize(w, &aw, &ah));
    SDL_GetWindowSize(w, &sw, &sh);
    if (sw == aw && sh == ah) {
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "the display did make the window full screen (a window manager runs)";
    }
    EXPECT_TRUE(FollowActualSize(w));
    Pump(0.3);
    SDL_GetWindowSize(w, &sw, &sh);
    EXPECT_EQ(sw, aw);
    EXPECT_EQ(sh, ah);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    EXPECT_FALSE(FollowActualSize(w)) << "nothing left to follow";
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace velmora::sdl
