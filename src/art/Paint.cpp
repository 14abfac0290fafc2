/*
 * Turns a fill description into premultiplied colours. The factories store the geometry already
 * inverted, so finding a pixel's position takes few divisions, and the three gradient kinds pass
 * their stops to Bake, which fills a 256-entry table. At and Row then reduce a pixel to a position
 * t and look it up there. Row steps t along the row for linear and radial fills and hands conic
 * and custom ones to At. Copies of a Paint share the table or function through shared pointers.
 */
#include "art/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::art {

namespace {
constexpr float kTwoPi = 6.28318530718f;

void Premultiply(Color c, float out[4]) {
    out[0] = c.r * c.a;
    out[1] = c.g * c.a;
    out[2] = c.b * c.a;
    out[3] = c.a;
}

// atan2 to 1e-4 radians without calling libm for every pixel of a conic fill.
float FastAtan2(float y, float x) {
    // The polynomial is meant for ratios from 0 to 1, so the smaller side is divided by the larger
    // and the three ifs below unfold the octant, in that order. For y = 1, x = -1 the ratio is 1,
    // r is about 0.785, and the x < 0 step gives about 2.356.
    float ax = std::fabs(x), ay = std::fabs(y);
    float mx = std::max(ax, ay);
    if (mx == 0) return 0;
    float a = std::min(ax, ay) / mx;
    float s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax) r = 1.57079637f - r;
    if (x < 0) r = 3.14159274f - r;
    if (y < 0) r = -r;
    return r;
}
}  // namespace

Paint Paint::Solid(Color c) {
    Paint p;
    p.kind_ = Kind::Solid;
    Premultiply(c, p.solid_.data());
    return p;
}

Paint Paint::Linear(Vec2 p0, Vec2 p1, std::initializer_list<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.ox_ = p0.x;
    p.oy_ = p0.y;
    float dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Dividing by the squared length makes the dot product in At run from 0 to 1. From (0, 0) to
    // (0, 200) dy_ is 0.005, so y = 100 gives t = 0.5. The floor avoids dividing by zero when both
    // points coincide.
    float l2 = std::max(dx * dx + dy * dy, 1e-6f);
    p.dx_ = dx / l2;
    p.dy_ = dy / l2;
    p.Bake(stops);
    return p;
}

Paint Paint::Radial(Vec2 c, float rx, float ry, std::initializer_list<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.ox_ = c.x;
    p.oy_ = c.y;
    p.dx_ = 1.0f / std::max(rx, 1e-3f);
    p.dy_ = 1.0f / std::max(ry, 1e-3f);
    p.Bake(stops);
    return p;
}

Paint Paint::Conic(Vec2 c, float start, std::initializer_list<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Conic;
    p.ox_ = c.x;
    p.oy_ = c.y;
    p.dx_ = start;
    p.Bake(stops);
    return p;
}

Paint Paint::Custom(std::function<Color(float, float)> fn) {
    Paint p;
    p.kind_ = Kind::Custom;
    p.fn_ = std::make_shared<std::function<Color(float, float)>>(std::move(fn));
    return p;
}

void Paint::Bake(std::initializer_list<Stop> list) {
    std::vector<Stop> stops(list);
    // Stable, so two stops at the same t keep the order given, which makes a hard edge: the first
    // ends the blend before it and the second starts the one after.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.t < b.t; });
    lut_ = std::make_shared<std::array<float, 256 * 4>>();
    auto& lut = *lut_;
    for (int i = 0; i < 256; ++i) {
        float t = i / 255.0f;
        float* e = &lut[i * 4];
        if (stops.empty()) {
            e[0] = e[1] = e[2] = e[3] = 0;
            continue;
        }
        if (t <= stops.front().t) {
            Premultiply(stops.front().c, e);
            continue;
        }
        if (t >= stops.back().t) {
            Premultiply(stops.back().c, e);
            continue;
        }
        // Here t lies strictly between the first and last stop, so there are at least two. The k +
        // 2 bound keeps stops[k + 1] inside the vector.
        size_t k = 0;
        while (k + 2 < stops.size() && t > stops[k + 1].t) ++k;
        const Stop& a = stops[k];
        const Stop& b = stops[k + 1];
        float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
        // Interpolate premultiplied so a fade to transparent does not go grey.
        float pa[4], pb[4];
        Premultiply(a.c, pa);
        Premultiply(b.c, pb);
        for (int j = 0; j < 4; ++j) e[j] = pa[j] + (pb[j] - pa[j]) * u;
    }
}

void Paint::At(float x, float y, float out[4]) const {
    float t = 0;
    switch (kind_) {
        case Kind::Solid:
            out[0] = solid_[0];
            out[1] = solid_[1];
            out[2] = solid_[2];
            out[3] = solid_[3];
            return;
        case Kind::Linear:
            t = (x - ox_) * dx_ + (y - oy_) * dy_;
            break;
        case Kind::Radial: {
            float u = (x - ox_) * dx_, v = (y - oy_) * dy_;
            t = std::sqrt(u * u + v * v);
            break;
        }
        case Kind::Conic: {
            float a = FastAtan2(y - oy_, x - ox_) - dx_;
            t = a / kTwoPi;
            // Wraps the turn into one round, so -0.25 becomes 0.75. The table's two ends meet at
            // the start angle without blending, so a seamless conic needs equal colours at 0 and
            // 1.
            t -= std::floor(t);
            break;
        }
        case Kind::Custom: {
            Color c = (*fn_)(x, y);
            Premultiply(c, out);
            return;
        }
    }
    // The clamp gives positions beyond the ends the end colours and keeps the index within 0 to
    // 255; adding 0.5 rounds to the nearest entry.
    int i = static_cast<int>(std::clamp(t, 0.0f, 1.0f) * 255.0f + 0.5f);
    const float* e = &(*lut_)[i * 4];
    out[0] = e[0];
    out[1] = e[1];
    out[2] = e[2];
    out[3] = e[3];
}

void Paint::Row(int x0, int y, int n, float* out) const {
    const float py = y + 0.5f;
    auto lut = [&](float t, float* o) {
        int i = static_cast<int>(std::clamp(t, 0.0f, 1.0f) * 255.0f + 0.5f);
        const float* e = &(*lut_)[i * 4];
        o[0] = e[0];
        o[1] = e[1];
        o[2] = e[2];
        o[3] = e[3];
    };
    switch (kind_) {
        case Kind::Solid:
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < 4; ++j) out[i * 4 + j] = solid_[j];
            return;
        case Kind::Linear: {
            // Only x changes along a row, so t grows by dx_ per pixel and the full dot product is
            // needed just once.
            float t = (x0 + 0.5f - ox_) * dx_ + (py - oy_) * dy_;
            for (int i = 0; i < n; ++i, t += dx_) lut(t, out + i * 4);
            return;
        }
        case Kind::Radial: {
            float v = (py - oy_) * dy_;
            float v2 = v * v;
            float u = (x0 + 0.5f - ox_) * dx_;
            for (int i = 0; i < n; ++i, u += dx_) lut(std::sqrt(u * u + v2), out + i * 4);
            return;
        }
        default:
            for (int i = 0; i < n; ++i) At(x0 + i + 0.5f, py, out + i * 4);
            return;
    }
}

}  // namespace velmora::art
