#pragma once
#include <cstdint>
#include <vector>

#include "platform/soft/PixelMath.h"

namespace velmora::soft {

// The lean software path draws straight into a 32-bit surface laid out 0x00RRGGBB (what an X11
// window's surface and the offscreen picture are). SDL 2.26's software blitters take 3 to 10
// nanoseconds a pixel for a blended or tinted copy; these loops take well under one, which is
// what keeps a play screen inside a few percent of one core.
struct Target {
    std::uint32_t* px = nullptr;
    int pitch = 0;  // pixels per row
    int w = 0, h = 0;
    // Laid out as the bank's texels instead, bytes R, G, B, A (what a browser's ImageData
    // takes): the same rule, the same results, with R and B where the page wants them.
    bool rgba = false;
    // Where set, Blit takes each pixel it writes from here first (the same place in another
    // picture of this size, `fromPitch` pixels a row) instead of from the target itself: the
    // picture under a cover, blended over and written in one pass.
    const std::uint32_t* from = nullptr;
    int fromPitch = 0;
    explicit operator bool() const { return px != nullptr; }
};

// A picture as the bank keeps it: straight alpha, bytes R, G, B, A (0xAABBGGRR); or, with
// `ready`, already in the target's order and premultiplied (0xAARRGGBB, or 0xAABBGGRR for an
// `rgba` target), which blends faster.
struct Image {
    const std::uint32_t* px = nullptr;
    int w = 0, h = 0;
    bool ready = false;
};

// Turns bank pixels into ready ones (for an `rgba` target with `rgba`).
void MakeReady(std::uint32_t* px, size_t n, bool rgba = false);

// Where in the image to read: a sub-rectangle (a fill amount cuts the right part off).
struct Source {
    int x = 0, y = 0, w = 0, h = 0;
};

// Blends `src` of `img` stretched (nearest texel) over `dst`, mirrored as asked, multiplied by
// `tint` (R, G, B and A bytes), clipped to `clip`. An opaque image drawn untinted is copied.
void Blit(const Target& t, const Image& img, Source src, Rect dst, const Rect& clip, Rgba8 tint,
          bool flipX, bool flipY, bool opaque);

// The same for a picture turned by `degrees` counter-clockwise about (cx, cy), w x h pixels
// before the turn, the left `fill` of it shown.
void BlitTurned(const Target& t, const Image& img, float cx, float cy, float w, float h,
                float degrees, float fill, const Rect& clip, Rgba8 tint, bool flipX, bool flipY);

// A rectangle of one colour (blended unless opaque).
void Fill(const Target& t, Rect r, const Rect& clip, Rgba8 c);

// Copies a rectangle from one target to another of the same size.
void Copy(const Target& to, const Target& from, Rect r);

// True when every pixel is fully opaque.
bool Opaque(const std::uint32_t* px, size_t n);

}  // namespace velmora::soft
