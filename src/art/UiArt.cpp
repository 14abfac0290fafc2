// Interface pieces: bars, buttons, panels. One candy-like look throughout: rounded
// shapes, a light top and deep bottom, a gloss over the upper half and a soft shadow.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

constexpr float kPpu = 96.0f;
std::string S(std::string_view v) {
    return std::string(v);
}

// A blurred rounded rectangle from its distance function: for big panels this is far
// cheaper than rasterising and blurring.
void SoftRoundRect(Canvas& cv, float x, float y, float w, float h, float r, float soft, Color c) {
    // hx and hy are the half sizes of the core rectangle left when the corner radius is taken off
    // each side; every distance below is measured from that core and then reduced by r.
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    Mask m;
    // The mask covers only the part of the canvas the blur can touch. Coverage is already zero at
    // soft pixels outside the shape, so the margin of twice that loses nothing. A shape wholly off
    // the canvas gives a width or height of zero or less and is dropped before the resize.
    m.x0 = std::max(0, static_cast<int>(x - soft * 2));
    m.y0 = std::max(0, static_cast<int>(y - soft * 2));
    m.w = std::min(cv.Width(), static_cast<int>(x + w + soft * 2 + 1)) - m.x0;
    m.h = std::min(cv.Height(), static_cast<int>(y + h + soft * 2 + 1)) - m.y0;
    if (m.w <= 0 || m.h <= 0) return;
    m.cov.resize(size_t(m.w) * m.h);
    const float inv = 1.0f / (2 * soft);
    for (int j = 0; j < m.h; ++j) {
        float qy = std::fabs(m.y0 + j + 0.5f - cy) - hy;
        for (int i = 0; i < m.w; ++i) {
            float qx = std::fabs(m.x0 + i + 0.5f - cx) - hx;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The signed distance to the outline: the root handles points beyond the core, the min
            // term points within it, and the result is negative inside the shape.
            float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            // The edge is a smooth step from full coverage at d = -soft to none at d = +soft, so
            // soft must be above zero. With soft 8, the outline itself (d = 0) gives t = 0.5 and
            // coverage 0.5, and d = 4 gives t = 0.75 and coverage 0.16.
            float t = std::clamp((d + soft) * inv, 0.0f, 1.0f);
            m.cov[size_t(j) * m.w + i] = 1 - t * t * (3 - 2 * t);
        }
    }
    cv.FillMask(m, Paint::Solid(c));
}

// A trough with a rim, the frame of every bar.
void PaintBarFrame(Canvas& cv, Color rim) {
    float w = float(cv.Width()), h = float(cv.Height());
    Path outer = Path::RoundRect(1, 2, w - 2, h - 4, (h - 4) / 2);
    cv.Shadow(outer, {0, 0, 0, 0.4f}, 1.5f, {0, 1.5f});
    cv.Fill(outer, Paint::Linear({0, 0}, {0, h},
                                 {{0, Lighter(rim, 0.45f)}, {0.5f, rim}, {1, Darker(rim, 0.35f)}}));
    // The trough reaches 2 pixels further out than the fill picture, which Bar makes smaller by
    // the full inset, so a dark line stays visible around the liquid. PaintBars repeats this value
    // for the warning ring; change both together.
    float i = names::kBarInset - 2;
    Path trough = Path::RoundRect(i, i, w - 2 * i, h - 2 * i, (h - 2 * i) / 2);
    cv.Fill(trough, Paint::Linear({0, i}, {0, h - i}, {{0, Hex(0x0E0A26)}, {1, Hex(0x2A2250)}}));
    cv.Stroke(trough, 1.2f, Paint::Solid(Color{0, 0, 0, 0.5f}));
    cv.Stroke(outer, 1.4f, Paint::Solid(Darker(rim, 0.6f)));
    // The highlight starts and ends 0.4 of the height in from the sides to stay clear of the round
    // ends: on a 300 by 36 bar it runs from 14.4 to 285.6.
    cv.Fill(Path::RoundRect(h * 0.4f, 3, w - h * 0.8f, 2.5f, 1.2f),
            Paint::Solid(Color{1, 1, 1, 0.4f}));
}

// The liquid that fills a bar: rounded at the left, square at the right where the
// fill amount cuts it.
void PaintBarFill(Canvas& cv, Color a, Color b, bool stripes) {
    float w = float(cv.Width()), h = float(cv.Height());
    Path body = Path::RoundRect(0.5f, 0.5f, w - 1, h - 1, (h - 1) / 2);
    cv.Fill(body, Paint::Linear({0, 0}, {w, 0}, {{0, a}, {1, b}}));
    // Stripes, shade and gloss are plain shapes that would spill past the round ends without this
    // clip.
    cv.PushClip(body);
    if (stripes) {
        // Each stripe leans right by the bar's height, so the loop has to begin one height left of
        // the bar: the first one meets the top edge at 0 to 10. Stripes are 10 wide with gaps of
        // 12.
        for (float x = -h; x < w + h; x += 22)
            cv.Fill(Path::Polygon({{x, h}, {x + 10, h}, {x + 10 + h, 0}, {x + h, 0}}),
                    Paint::Solid(Color{1, 1, 1, 0.18f}));
    }
    cv.Fill(Path::Rect(0, h * 0.55f, w, h * 0.45f), Paint::Solid(Color{0, 0, 0, 0.16f}));
    cv.Fill(Path::RoundRect(h * 0.3f, h * 0.12f, w - h * 0.6f, h * 0.3f, h * 0.15f),
            Paint::Solid(Color{1, 1, 1, 0.5f}));
    cv.PopClip();
}

void Bar(PictureList& out, std::string_view frameName, std::string_view fillName, int w, int h,
         Color rim, Color a, Color b, bool stripes) {
    Canvas frame(w, h);
    PaintBarFrame(frame, rim);
    out.push_back(frame.ToPicture(S(frameName), kPpu));
    // The fill is smaller than its frame by the inset on every side, so w and h must both be
    // larger than twice kBarInset.
    Canvas fill(w - 2 * names::kBarInset, h - 2 * names::kBarInset);
    PaintBarFill(fill, a, b, stripes);
    // the fill's pivot is its left edge so that a growing fill grows to the right
    out.push_back(fill.ToPicture(S(fillName), kPpu, 0.0f, 0.5f));
}

void Button(PictureList& out, std::string_view name, std::string_view pressedName, Color base) {
    const int w = 220, h = 84;
    // Both states use the same canvas size, so swapping the pictures does not shift the button.
    // The face is 72 high in each: it spans 3 to 75 when up, with the side showing down to 80, and
    // 6 to 78 when pressed, where the side is left out. The 3 pixel drop is what reads as a push.
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas cv(w, h);
        float drop = pressed ? 1.0f : 4.0f;
        float y = pressed ? 6.0f : 3.0f;
        Path shape = Path::RoundRect(4, y, w - 8, h - 12, (h - 12) / 2.0f);
        // the side of the candy, seen below it when it is up
        if (!pressed)
            cv.Fill(Path::RoundRect(4, y + 5, w - 8, h - 12, (h - 12) / 2.0f),
                    Paint::Solid(Darker(base, 0.45f)));
        Color top = pressed ? Mix(base, Lighter(base, 0.4f), 0.4f) : Lighter(base, 0.4f);
        Color bottom = pressed ? Darker(base, 0.3f) : Darker(base, 0.1f);
        PaintGlossy(
            cv, shape,
            {top, bottom, Lighter(base, 0.5f), pressed ? 0.2f : 0.3f, pressed ? 0.35f : 0.55f},
            drop);
        out.push_back(cv.ToPicture(S(pressed ? pressedName : name), kPpu));
    }
}

void Panel(PictureList& out, std::string_view name, int w, int h, float r) {
    Canvas cv(w, h);
    // The margin leaves room for the shadow, which fades out 8 pixels beyond its shape and so
    // stops 4 pixels short of the left and right edges.
    const float m = 12;
    SoftRoundRect(cv, m, m + 6, w - 2 * m, h - 2 * m, r, 8, {0.05f, 0.0f, 0.15f, 0.45f});
    Path outer = Path::RoundRect(m, m, w - 2 * m, h - 2 * m - 4, r);
    cv.Fill(outer, Paint::Linear({0, m}, {0, float(h)}, {{0, Hex(0xB07CFF)}, {1, Hex(0x5A2BB8)}}));
    float b = 10;
    // The paper's radius shrinks by less than the border's width, 40 to 33 on the large panel and
    // 34 to 27 on the popup. The r passed in has to stay above 7 for this to be positive.
    Path inner = Path::RoundRect(m + b, m + b, w - 2 * (m + b), h - 2 * (m + b) - 4, r - b * 0.7f);
    cv.Fill(inner, Paint::Linear({0, m + b}, {0, float(h) - m - b},
                                 {{0, Hex(0xFFF9EE)}, {1, Hex(0xF4E4CC)}}));
    // a faint pattern of diamonds in the paper of the panel
    cv.PushClip(inner);
    for (float y = m + b + 18; y < h - m - b; y += 36)
        for (float x = m + b + ((int(y / 36) % 2) ? 18.0f : 36.0f); x < w - m - b; x += 36)
            cv.Fill(Path::Polygon({{x, y - 5}, {x + 5, y}, {x, y + 5}, {x - 5, y}}),
                    Paint::Solid(Color{0.75f, 0.6f, 0.45f, 0.10f}));
    // Stroked while the clip is still on, so only the inner 3 pixels of the 6 show, as a soft
    // shade along the paper's edge. The crisp outlines come after PopClip so that both halves of
    // their width are kept.
    cv.Stroke(inner, 6.0f, Paint::Solid(Color{0.55f, 0.35f, 0.2f, 0.10f}));
    cv.PopClip();
    cv.Stroke(inner, 1.5f, Paint::Solid(Hex(0x4A2090, 0.6f)));
    cv.Stroke(outer, 2.0f, Paint::Solid(Hex(0x2E1070)));
    cv.Fill(Path::RoundRect(m + r * 0.6f, m + 3, w - 2 * m - r * 1.2f, 4, 2),
            Paint::Solid(Color{1, 1, 1, 0.45f}));
    out.push_back(cv.ToPicture(S(name), kPpu));
}

void Ribbon(PictureList& out) {
    const int w = 360, h = 84;
    Canvas cv(w, h);
    Color red = Hex(0xF0386B), deep = Hex(0x9A1040);
    // folded tails behind the band
    for (int side = 0; side < 2; ++side) {
        // x is the outer end of the tail and dir points towards the middle, so one set of offsets
        // draws both sides mirrored. The left tail runs from 4 to 68 and the band begins at 48, so
        // 20 pixels are tucked under it; the tails must be painted first.
        float x = side ? w - 4.0f : 4.0f, dir = side ? -1.0f : 1.0f;
        Path tail = Path::Polygon(
            {{x, 30}, {x + dir * 64, 30}, {x + dir * 64, 74}, {x, 74}, {x + dir * 18, 52}});
        cv.Shadow(tail, {0, 0, 0, 0.3f}, 2, {0, 3});
        cv.Fill(tail, Paint::Solid(Darker(red, 0.2f)));
        // The dark triangle lies below the band's lower corner, from y = 64 to the tail's foot at
        // 74, and reads as the fold where the ribbon turns back.
        cv.Fill(Path::Polygon({{x + dir * 48, 64}, {x + dir * 64, 74}, {x + dir * 64, 64}}),
                Paint::Solid(Darker(deep, 0.3f)));
        cv.Stroke(tail, 1.4f, Paint::Solid(Darker(deep, 0.4f)));
    }
    Path band;
    // A quadratic curve passes halfway to its control point, so a control 10 higher lifts the
    // middle of each edge by 5: the top from 14 to 9, the bottom from 64 to 59.
    band.MoveTo({48, 14})
        .QuadTo({180, 4}, {312, 14})
        .LineTo({312, 64})
        .QuadTo({180, 54}, {48, 64})
        .Close();
    cv.Shadow(band, {0, 0, 0, 0.35f}, 2.5f, {0, 3});
    cv.Fill(band,
            Paint::Linear({0, 8}, {0, 64}, {{0, Lighter(red, 0.35f)}, {0.6f, red}, {1, deep}}));
    Path seam1, seam2;
    // The seams use the same 10 pixel lift as the band and sit 6 pixels inside its edges, so they
    // stay parallel to it. Changing the band's curve means changing these too.
    seam1.MoveTo({52, 20}).QuadTo({180, 10}, {308, 20});
    seam2.MoveTo({52, 58}).QuadTo({180, 48}, {308, 58});
    cv.Stroke(seam1, 1.4f, Paint::Solid(Color{1, 1, 1, 0.55f}), Blend::Normal, 1.0f, false);
    cv.Stroke(seam2, 1.4f, Paint::Solid(Color{1, 1, 1, 0.35f}), Blend::Normal, 1.0f, false);
    cv.Stroke(band, 1.6f, Paint::Solid(Darker(deep, 0.3f)));
    out.push_back(cv.ToPicture(S(names::kRibbon), kPpu));
}

void Dots(PictureList& out) {
    for (int on = 1; on >= 0; --on) {
        Canvas cv(20, 20);
        Path d = Path::Circle({10, 10}, 7);
        if (on) {
            PaintGlow(cv, {10, 10}, 10, Color{1, 1, 0.8f, 0.7f});
            cv.Fill(d, Paint::Radial({8, 8}, 9, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFD54A)}}));
            cv.Stroke(d, 1.2f, Paint::Solid(Hex(0xA86A00)));
        } else {
            cv.Fill(d, Paint::Solid(Color{1, 1, 1, 0.35f}));
            cv.Stroke(d, 1.2f, Paint::Solid(Color{0.2f, 0.1f, 0.3f, 0.5f}));
        }
        out.push_back(cv.ToPicture(S(on ? names::kDotOn : names::kDotOff), kPpu));
    }
}

void Toggles(PictureList& out) {
    for (int on = 1; on >= 0; --on) {
        Canvas cv(96, 48);
        Path track = Path::RoundRect(4, 6, 88, 34, 17);
        Color c = on ? Hex(0x2FC85A) : Hex(0x9A98B0);
        PaintGlossy(cv, track, {Lighter(c, 0.2f), Darker(c, 0.2f), Lighter(c, 0.4f), 0.3f, 0.3f},
                    2);
        // The knob centres lie 23 pixels either side of the track's middle at 48. With radius 15
        // the knob spans 56 to 86 when on and 10 to 40 when off, leaving 6 pixels to the nearer
        // end both times.
        Vec2 k{on ? 71.0f : 25.0f, 22};
        Path knob = Path::Circle(k, 15);
        PaintGlossy(cv, knob, {Hex(0xFFFFFF), Hex(0xD8DAE6), Hex(0xFFFFFF), 0.35f, 0.6f}, 2);
        out.push_back(cv.ToPicture(S(on ? names::kToggleOn : names::kToggleOff), kPpu));
    }
}

}  // namespace

void PaintBars(PictureList& out) {
    Bar(out, names::kEnergyBarFrame, names::kEnergyBarFill, 300, 36, Hex(0x6A4BD8), Hex(0x39E3FF),
        Hex(0xB45CFF), false);
    Bar(out, names::kTimeBarFrame, names::kTimeBarFill, 360, 40, Hex(0x6A4BD8), Hex(0x3BDB5A),
        Hex(0xE8F23A), false);
    {
        // the warning: the frame glows red and pulses when the scene blinks it
        const int w = 360, h = 40;
        Canvas cv(w, h);
        Path outer = Path::RoundRect(1, 2, w - 2, h - 4, (h - 4) / 2.0f);
        Path band = outer;
        float i = names::kBarInset - 2;
        // The inner outline is added in reverse so that its winding cancels the outer one and
        // leaves a ring; the glow then follows both edges. The size and both outlines match those
        // PaintBarFrame gives the time bar, so the warning lies exactly over that frame.
        band.Add(Path::RoundRect(i, i, w - 2 * i, h - 2 * i, (h - 2 * i) / 2).Reverse());
        cv.Shadow(band, Hex(0xFF2030, 0.9f), 2.5f, {0, 0}, Blend::Screen);
        cv.Fill(band,
                Paint::Linear({0, 0}, {0, float(h)}, {{0, Hex(0xFF8A8A)}, {1, Hex(0xD01020)}}));
        // The hole gets only a quarter-strength red, so the bar's fill can still be seen through
        // the warning.
        cv.Fill(Path::RoundRect(i, i, w - 2 * i, h - 2 * i, (h - 2 * i) / 2),
                Paint::Solid(Hex(0xFF2030, 0.25f)));
        out.push_back(cv.ToPicture(S(names::kTimeBarWarning), kPpu));
    }
    Bar(out, names::kLoadingBarFrame, names::kLoadingBarFill, 360, 40, Hex(0xE08A1C), Hex(0xFF5CA8),
        Hex(0xFFC23A), true);
    {
        Canvas cv(200, 64);
        Path plate = Path::RoundRect(4, 4, 192, 54, 20);
        cv.Shadow(plate, {0, 0, 0, 0.35f}, 2.5f, {0, 3});
        cv.Fill(plate, Paint::Linear({0, 4}, {0, 58},
                                     {{0, Hex(0x3A2A7A, 0.85f)}, {1, Hex(0x1A1240, 0.85f)}}));
        cv.Stroke(plate, 2.0f,
                  Paint::Linear({0, 4}, {0, 58}, {{0, Hex(0xC8B4FF)}, {1, Hex(0x6A4BD8)}}));
        cv.Fill(Path::RoundRect(14, 7, 172, 4, 2), Paint::Solid(Color{1, 1, 1, 0.25f}));
        out.push_back(cv.ToPicture(S(names::kHudPlate), kPpu));
    }
}

void PaintButtons(PictureList& out) {
    Button(out, names::kButtonGreen, names::kButtonGreenPressed, Hex(0x2CC84E));
    Button(out, names::kButtonBlue, names::kButtonBluePressed, Hex(0x2B8CFF));
    Button(out, names::kButtonOrange, names::kButtonOrangePressed, Hex(0xFF8A1A));
}

void PaintPanel(PictureList& out) {
    Panel(out, names::kPanel, 440, 600, 40);
}

void PaintPopup(PictureList& out) {
    Panel(out, names::kPopup, 400, 320, 34);
}

void PaintPanelPieces(PictureList& out) {
    Ribbon(out);
    Dots(out);
    Toggles(out);
}

}  // namespace velmora::art
