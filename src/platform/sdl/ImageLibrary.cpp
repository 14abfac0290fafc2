#include "platform/sdl/ImageLibrary.h"

#include <SDL_image.h>

#include <atomic>
#include <mutex>

namespace velmora::sdl {
namespace {

std::atomic<bool> g_loaded{false};

template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return out != nullptr;
}

const ImageLibrary* Open() {
    // The run-time name of the one ABI the headers describe; never a path from outside.
    void* lib = SDL_LoadObject("libSDL2_image-2.0.so.0");
    if (!lib) return nullptr;  // SDL_LoadObject set SDL's error
    static ImageLibrary api;
    bool ok = Bind(lib, "IMG_Init", api.init) && Bind(lib, "IMG_LoadPNG_RW", api.loadPng) &&
              Bind(lib, "IMG_LoadJPG_RW", api.loadJpg) && Bind(lib, "IMG_SavePNG", api.savePng);
    if (!ok) {
        SDL_SetError("SDL_image lacks a function the game needs");
        return nullptr;  // the library stays open: unloading it buys nothing here
    }
    api.init(IMG_INIT_PNG | IMG_INIT_JPG);
    g_loaded = true;
    return &api;
}

}  // namespace

const ImageLibrary* ImageLibrary::Get() {
    static std::once_flag once;
    static const ImageLibrary* api = nullptr;
    std::call_once(once, [] { api = Open(); });
    if (!api) SDL_SetError("cannot open SDL_image");
    return api;
}

bool ImageLibrary::Loaded() {
    return g_loaded;
}

}  // namespace velmora::sdl
