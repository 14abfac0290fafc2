#include "art/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/ArtNames.h"
#include "art/Canvas.h"

namespace velmora::art {

namespace {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul Texel(const Picture& p, int x, int y) {
    x = std::clamp(x, 0, p.w - 1);
    y = std::clamp(y, 0, p.h - 1);
    Rgba c = p.px[size_t(y) * p.w + x];
    float a = float(c >> 24) / 255.0f;
    return {float(c & 0xFF) / 255.0f * a, float((c >> 8) & 0xFF) / 255.0f * a,
            float((c >> 16) & 0xFF) / 255.0f * a, a};
}

// Bilinear in premultiplied colour, so transparent edges do not bleed dark fringes.
Premul Bilinear(const Picture& p, float u, float v) {
    if (u < -0.5f || v < -0.5f || u > p.w - 0.5f || v > p.h - 0.5f) return {};
    float fx = u - 0.5f, fy = v - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Premul s[4] = {Texel(p, x0, y0), Texel(p, x0 + 1, y0), Texel(p, x0, y0 + 1),
                   Texel(p, x0 + 1, y0 + 1)};
    float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    Premul o;
    for (int i = 0; i < 4; ++i) {
        o.r += s[i].r * w[i];
        o.g += s[i].g * w[i];
        o.b += s[i].b * w[i];
        o.a += s[i].a * w[i];
    }
    return o;
}

// The jewel drawn into the square [x0, x0 + side) of the icon. Shrinking averages a grid
// of bilinear taps over each icon pixel's footprint, so small icons do not shimmer.
Color JewelAt(const Picture& jewel, float x0, float y0, float side, float x, float y) {
    float k = float(jewel.w) / side;  // jewel pixels per icon pixel
    int taps = std::max(1, int(std::ceil(k)));
    Premul sum;
    for (int j = 0; j < taps; ++j)
        for (int i = 0; i < taps; ++i) {
            float px = x - 0.5f + (i + 0.5f) / taps, py = y - 0.5f + (j + 0.5f) / taps;
            Premul s = Bilinear(jewel, (px - x0) * k, (py - y0) * k);
            sum.r += s.r;
            sum.g += s.g;
            sum.b += s.b;
            sum.a += s.a;
        }
    float n = float(taps * taps);
    float a = sum.a / n;
    if (a <= 1e-4f) return {0, 0, 0, 0};
    return {sum.r / n / a, sum.g / n / a, sum.b / n / a, a};
}

}  // namespace

std::vector<std::uint8_t> PaintIcon(const Picture& jewel, int size) {
    const float s = float(size);
    Canvas cv(size, size);

    // The tile: a rounded square a little inside the icon, as desktop themes expect.
    const float inset = s * 0.04f, side = s - 2 * inset;
    Path tile = Path::RoundRect(inset, inset, side, side, side * 0.22f);
    cv.Shadow(tile, {0.05f, 0, 0.15f, 0.45f}, s * 0.02f, {0, s * 0.012f});
    cv.Fill(tile, Paint::Linear({0, inset}, {0, inset + side},
                                {{0, Hex(0x7B3FD6)}, {0.55f, Hex(0x4A1F9E)}, {1, Hex(0x261057)}}));
    // Light behind the jewel, brightest a little above the centre.
    cv.PushClip(tile);
    cv.Fill(tile,
            Paint::Radial(
                {s * 0.5f, s * 0.44f}, s * 0.46f,
                {{0, Hex(0xFFD6F4, 0.75f)}, {0.45f, Hex(0xC56BFF, 0.35f)}, {1, Hex(0x7B3FD6, 0)}}),
            Blend::Screen);
    cv.PopClip();
    cv.Stroke(Path::RoundRect(inset + s * 0.012f, inset + s * 0.012f, side - s * 0.024f,
                              side - s * 0.024f, side * 0.21f),
              std::max(1.0f, s * 0.012f), Paint::Solid({1, 1, 1, 0.28f}));

    // The jewel, standing on a soft shadow.
    const float jSide = s * 0.74f, jx = (s - jSide) / 2, jy = (s - jSide) / 2 + s * 0.01f;
    cv.Shadow(Path::Ellipse({s * 0.5f, s * 0.80f}, s * 0.26f, s * 0.05f), {0.05f, 0, 0.1f, 0.5f},
              s * 0.03f);
    cv.Fill(Path::Rect(jx, jy, jSide, jSide),
            Paint::Custom([&](float x, float y) { return JewelAt(jewel, jx, jy, jSide, x, y); }));

    // A glint at the upper right; left out where it would be a lone pixel.
    if (size >= 32) {
        Vec2 c{s * 0.77f, s * 0.23f};
        Path glint = Path::Polygon(Path::StarPoints(c, s * 0.085f, s * 0.018f, 4));
        cv.Shadow(glint, {1, 0.9f, 1, 0.8f}, s * 0.02f, {0, 0}, Blend::Add);
        cv.Fill(glint, Paint::Solid({1, 1, 1, 0.95f}), Blend::Add);
    }

    Picture pic = cv.ToPicture("icon");
    std::vector<std::uint8_t> rgba(size_t(size) * size * 4);
    for (size_t i = 0; i < pic.px.size(); ++i) {
        Rgba c = pic.px[i];
        rgba[i * 4 + 0] = std::uint8_t(c & 0xFF);
        rgba[i * 4 + 1] = std::uint8_t((c >> 8) & 0xFF);
        rgba[i * 4 + 2] = std::uint8_t((c >> 16) & 0xFF);
        rgba[i * 4 + 3] = std::uint8_t(c >> 24);
    }
    return rgba;
}

std::vector<std::uint8_t> PaintAppIcon(int size) {
    PictureBank bank;
    const std::string_view jewel = names::kJewel[0];
    if (!PaintPicture(bank, jewel) || !bank.Find(jewel)) return {};
    return PaintIcon(*bank.Find(jewel), size);
}

}  // namespace velmora::art
