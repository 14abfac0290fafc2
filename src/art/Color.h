#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::art {

// A colour while we paint: straight (not premultiplied) components in 0..1. Painting
// happens in floats so that many translucent layers do not band.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB as designers write it.
constexpr Color Hex(std::uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

inline Color Mix(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

inline Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Towards white / black, keeping alpha: the light and shade of a base colour.
inline Color Lighter(Color c, float t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
inline Color Darker(Color c, float t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}

// Hue 0..360, saturation and value 0..1: handy for rainbows and colour families.
inline Color Hsv(float h, float s, float v, float a = 1.0f) {
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 60.0f;
    int i = static_cast<int>(h);
    float f = h - i;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        // clang-format off
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
            // clang-format on
    }
}

inline float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace velmora::art
