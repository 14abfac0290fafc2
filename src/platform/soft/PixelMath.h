#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

// The software painter's own small types and the pixel helpers its parts share. Nothing here
// knows a window system: the desktop's SDL painter and the browser's canvas painter both draw
// with them.
namespace velmora::soft {

// A rectangle of whole pixels (laid out as SDL_Rect is, x, y, w, h).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A colour as bytes R, G, B, A (laid out as SDL_Color is).
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline bool Empty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

inline std::uint8_t Byte(float v) {
    return std::uint8_t(Clamp01(v) * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// True when the two share a pixel (an empty one shares none).
inline bool Overlaps(const Rect& a, const Rect& b) {
    if (Empty(a) || Empty(b)) return false;
    return std::max(a.x, b.x) < std::min(a.x + a.w, b.x + b.w) &&
           std::max(a.y, b.y) < std::min(a.y + a.h, b.y + b.h);
}

// The pixels both cover; {0, 0, 0, 0} when they share none.
inline Rect Intersect(const Rect& a, const Rect& b) {
    if (!Overlaps(a, b)) return {0, 0, 0, 0};
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return {x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

// The smallest rectangle holding both (an empty one adds nothing).
inline Rect Union(const Rect& a, const Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Whole pixels, each edge rounded on its own, so rectangles that share an edge share it
// exactly.
inline Rect Round(const PixelRect& p) {
    int x0 = int(std::lround(p.x)), y0 = int(std::lround(p.y));
    int x1 = int(std::lround(p.x + p.w)), y1 = int(std::lround(p.y + p.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline std::uint32_t Div255(std::uint32_t v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

inline bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace velmora::soft
