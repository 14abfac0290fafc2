#pragma once
#include <string>

namespace velmora::sdl {

// SDL_ttf is started once per process, by whoever first needs text.
bool InitTtf(std::string* error);

}  // namespace velmora::sdl
