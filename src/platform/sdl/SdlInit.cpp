/*
 * Starts SDL_ttf on the first call that finds it not running; a failed start is tried again next
 * call.
 */
#include "platform/sdl/SdlInit.h"

#include <SDL_ttf.h>

namespace velmora::sdl {

bool InitTtf(std::string* error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the text renderer: ") + TTF_GetError();
        return false;
    }
    return true;
}

}  // namespace velmora::sdl
