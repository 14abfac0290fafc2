#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

// Small pixel helpers the painter's parts share.
namespace velmora::sdl::px {

inline Uint8 Byte(float v) {
    return Uint8(Clamp01(v) * 255.0f + 0.5f);
}
inline SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

inline SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// Whole pixels, each edge rounded on its own, so rectangles that share an edge share it
// exactly.
inline SDL_Rect Round(const PixelRect& p) {
    int x0 = int(std::lround(p.x)), y0 = int(std::lround(p.y));
    int x1 = int(std::lround(p.x + p.w)), y1 = int(std::lround(p.y + p.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline std::uint32_t Div255(std::uint32_t v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

inline bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace velmora::sdl::px
