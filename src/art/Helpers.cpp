/*
 * Provides drawing helpers that the painters build on: repeatable noise, a glossy finish, star
 * outlines and a soft glow. They keep no state between calls; the painting ones draw straight into
 * the caller's canvas, so the order of calls decides what lies on top.
 */
#include <cmath>

#include "art/Painters.h"

namespace velmora::art {

namespace {
// Unsigned arithmetic wraps, so negative coordinates are fine. The low 24 bits are scaled to 0..1,
// both ends included.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) * (1.0f / 16777215.0f);
}
}  // namespace

float ValueNoise(float x, float y, std::uint32_t seed, int period) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Only x repeats, and a period of 0 or less turns that off. With period 8, column -1 becomes 7
    // and column 8 becomes 0, so the edges join without a seam.
    auto wrap = [period](int v) {
        if (period <= 0) return v;
        v %= period;
        return v < 0 ? v + period : v;
    };
    int x0 = wrap(ix), x1 = wrap(ix + 1);
    float a = Hash(x0, iy, seed), b = Hash(x1, iy, seed);
    float c = Hash(x0, iy + 1, seed), d = Hash(x1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

void PaintGlossy(Canvas& cv, const Path& shape, const Gloss& g, float drop) {
    float x0, y0, x1, y1;
    shape.Bounds(x0, y0, x1, y1);
    float h = y1 - y0;
    if (g.shadow > 0) cv.Shadow(shape, {0, 0, 0, g.shadow}, 2.0f + drop * 0.6f, {0, drop});
    // body: light at the top, deeper at the bottom
    cv.Fill(shape, Paint::Linear({0, y0}, {0, y1}, {{0, g.top}, {1, g.bottom}}));
    // The clip hides the outer half of the lip's stroke and must be popped before the outline,
    // which needs its full width.
    cv.PushClip(shape);
    // a lighter lip along the bottom edge: light bouncing inside the candy
    cv.Stroke(shape, std::max(3.0f, h * 0.12f),
              Paint::Linear({0, y0 + h * 0.55f}, {0, y1},
                            {{0, WithAlpha(g.rim, 0)}, {1, WithAlpha(g.rim, 0.9f)}}));
    // the top gloss: a flattened ellipse covering the upper half
    float cx = (x0 + x1) * 0.5f, w = x1 - x0;
    Path gloss = Path::Ellipse({cx, y0 + h * 0.22f}, w * 0.46f, h * 0.26f);
    cv.Fill(gloss, Paint::Linear({0, y0}, {0, y0 + h * 0.5f},
                                 {{0, Color{1, 1, 1, g.shine}}, {1, Color{1, 1, 1, 0.04f}}}));
    cv.PopClip();
    cv.Stroke(shape, 1.6f, Paint::Solid(Darker(g.bottom, 0.45f)), Blend::Normal, 0.8f);
}

Path StarShape(Vec2 c, float ro, float ri, float rounding, float rotation) {
    auto pts = Path::StarPoints(c, ro, ri, 5, rotation);
    return rounding > 0 ? Path::RoundPolygon(pts, rounding) : Path::Polygon(pts);
}

// Alpha drops to 45% at about a third of the radius and to zero at the rim, so the circle has no
// visible edge.
void PaintGlow(Canvas& cv, Vec2 c, float r, Color col, Blend blend) {
    cv.Fill(Path::Circle(c, r),
            Paint::Radial(
                c, r, {{0, col}, {0.35f, WithAlpha(col, col.a * 0.45f)}, {1, WithAlpha(col, 0)}}),
            blend);
}

}  // namespace velmora::art
