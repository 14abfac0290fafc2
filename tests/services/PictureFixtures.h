#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace velmora::svctest {

// Encodes straight RGBA pixels (row 0 at the top) the way a web server would serve them.
inline std::string EncodePicture(int w, int h, const std::vector<Rgba>& px, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return {};
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch, &px[size_t(y) * w],
                    size_t(w) * 4);
    }
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(buffer.data(), static_cast<size_t>(size));
}

// A real PNG whose header is rewritten to claim another size; decoding must refuse it
// from the header alone.
inline std::string WithPngSize(std::string png, unsigned w, unsigned h) {
    auto put = [&](size_t at, unsigned v) {
        png[at] = char(v >> 24);
        png[at + 1] = char(v >> 16);
        png[at + 2] = char(v >> 8);
        png[at + 3] = char(v);
    };
    put(16, w);
    put(20, h);
    return png;
}

}  // namespace velmora::svctest
