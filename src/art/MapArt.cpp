// World-map pieces: the level buttons (the number is written over them as text), the
// player's marker and the star pictures used by the map, its popup and the win panel.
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

// Sizes scale with r, but the outline never gets thinner than 1 pixel: r = 11 would give 0.77 and
// is raised to 1, while r = 42 gives 2.94. An unlit star gets no shadow or gloss, and its colours
// are partly transparent.
void PaintStar(Canvas& cv, Vec2 c, float r, bool on) {
    Path star = StarShape(c, r, r * 0.48f, r * 0.12f);
    if (on) {
        cv.Shadow(star, {0.35f, 0.15f, 0, 0.45f}, r * 0.06f + 1, {0, r * 0.07f + 0.5f});
        cv.Fill(star,
                Paint::Linear(c - Vec2{0, r}, c + Vec2{0, r},
                              {{0, Hex(0xFFF6A0)}, {0.45f, Hex(0xFFC81E)}, {1, Hex(0xF08A00)}}));
        // The tilted gloss ellipse is wider than the star is at that height, so the clip trims it.
        // The clip has to be popped before the outline is stroked, or the outer half of that
        // stroke would be cut away.
        cv.PushClip(star);
        Vec2 g = c + Vec2{-r * 0.2f, -r * 0.35f};
        cv.Fill(Path::Ellipse(g, r * 0.5f, r * 0.25f).Transformed(Affine::RotateAbout(g, -0.4f)),
                Paint::Solid(Color{1, 1, 1, 0.45f}));
        cv.PopClip();
        cv.Stroke(star, std::max(1.0f, r * 0.07f), Paint::Solid(Hex(0xA04E00)));
    } else {
        cv.Fill(star, Paint::Linear(c - Vec2{0, r}, c + Vec2{0, r},
                                    {{0, Hex(0x6A6488, 0.75f)}, {1, Hex(0x3A3458, 0.75f)}}));
        cv.Stroke(star, std::max(1.0f, r * 0.07f), Paint::Solid(Hex(0x1E1A36, 0.8f)));
    }
}

// Draws one state of the button and appends it. kind also indexes kMapLevel at the end, so the
// tests on kind and the order of that array must change together, and kind must stay within 0 to
// 4.
void LevelButton(PictureList& out, int kind) {
    // kind follows the map's list: 0 locked, 1 open, 2 won, 3 open pressed, 4 won pressed
    Canvas cv(80, 80);
    bool pressed = kind >= 3;
    bool won = kind == 2 || kind == 4;
    Color base = kind == 0 ? Hex(0x8E8AA6) : won ? Hex(0xFFB020) : Hex(0x2F8CFF);
    if (pressed) base = Darker(base, 0.15f);
    // A raised face sits at y 37 with its side disc at 41, which leaves a 4 pixel edge showing
    // below. A pressed face drops to 40 and has no side, so the button seems to sink by 3 pixels.
    Vec2 c{40, pressed ? 40.0f : 37.0f};
    if (!pressed) {
        Path side = Path::Circle(c + Vec2{0, 4}, 31);
        cv.Shadow(side, {0, 0, 0, 0.4f}, 2.5f, {0, 2.5f});
        cv.Fill(side, Paint::Solid(Darker(base, 0.45f)));
    } else {
        cv.Shadow(Path::Circle(c, 31), {0, 0, 0, 0.4f}, 1.5f, {0, 1.0f});
    }
    Path face = Path::Circle(c, 31);
    PaintGlossy(cv, face,
                {Lighter(base, 0.35f), Darker(base, 0.15f), Lighter(base, 0.5f), 0.0f,
                 pressed ? 0.3f : 0.5f},
                0);
    // a raised inner ring that frames the number
    cv.Stroke(Path::Circle(c, 24), 3.0f,
              Paint::Linear(c - Vec2{0, 24}, c + Vec2{0, 24},
                            {{0, Darker(base, 0.3f)}, {1, Lighter(base, 0.5f)}}));
    if (kind == 0) {
        // padlock instead of a number
        Vec2 l = c + Vec2{0, 2};
        Path shackle;
        // With y down, the angles from pi to 2 pi run from left over the top to right. The arc's
        // centre lies on the body's top edge, so both ends meet the body, which is painted later
        // and covers them.
        shackle.ArcTo(l + Vec2{0, -5}, 7.5f, 3.14159f, 6.28318f);
        cv.Stroke(shackle, 4.0f, Paint::Solid(Hex(0xF4F4FA)), Blend::Normal, 1.0f, false);
        Path body = Path::RoundRect(l.x - 11, l.y - 5, 22, 17, 4);
        cv.Fill(body, Paint::Linear({0, l.y - 5}, {0, l.y + 12},
                                    {{0, Hex(0xFFFFFF)}, {1, Hex(0xC8C8D8)}}));
        cv.Stroke(body, 1.2f, Paint::Solid(Hex(0x4A4660)));
        cv.Fill(Path::Circle(l + Vec2{0, 2}, 2.6f), Paint::Solid(Hex(0x4A4660)));
        cv.Fill(Path::Rect(l.x - 1, l.y + 3, 2, 5), Paint::Solid(Hex(0x4A4660)));
    }
    if (won) {
        // a little crown of light above the number
        for (int i = 0; i < 3; ++i) {
            // The stars stand 12 pixels apart, and the middle one is 2 pixels higher to bend the
            // row into an arch.
            Vec2 s = c + Vec2{-12.0f + 12 * i, -17.0f + (i == 1 ? -2.0f : 0.0f)};
            cv.Fill(Path::Polygon(Path::StarPoints(s, 4.2f, 1.6f, 5)), Paint::Solid(Hex(0xFFFBE0)));
        }
    }
    out.push_back(cv.ToPicture(S(names::kMapLevel[kind]), kPpu));
}

void Marker(PictureList& out) {
    Canvas cv(64, 80);
    Vec2 c{32, 28};
    Path pin;
    // The arc runs from 143 to 395 degrees, over the top of the head. It leaves the lower part
    // open, and the two straight sides to the tip at (32, 74) close it.
    pin.ArcTo(c, 22, 2.5f, 6.9f);
    pin.LineTo({32, 74}).Close();
    cv.Fill(Path::Ellipse({32, 75}, 12, 4),
            Paint::Radial({32, 75}, 12, 4, {{0, Color{0, 0, 0, 0.45f}}, {1, Color{0, 0, 0, 0}}}));
    PaintGlossy(cv, pin, {Hex(0xFF7AA8), Hex(0xD01850), Hex(0xFFB0CA), 0.3f, 0.5f}, 2);
    Path disc = Path::Circle(c, 14);
    cv.Fill(disc, Paint::Solid(Hex(0xFFFFFF)));
    cv.Stroke(disc, 1.4f, Paint::Solid(Hex(0x9A1040)));
    PaintStar(cv, c, 11, true);
    // The pair 0.5 and 6/80 matches the pin's tip: x 32 of 64, and 80 - 74 = 6 pixels up from the
    // lower edge. Moving the tip means changing these too.
    out.push_back(cv.ToPicture(S(names::kMapMarker), kPpu, 0.5f, 6.0f / 80.0f));
}

// A hard level's mark: a crimson burst, like a warning seal, with a white exclamation mark;
// it reads on the blue, gold and grey buttons alike and at the popup's larger size.
void HardBadge(PictureList& out) {
    Canvas cv(40, 40);
    const Vec2 c{20, 20};
    // The points reach 18.5 from the centre and the outline adds 0.7, so the burst ends at 39.2 on
    // a canvas of 40. There is almost no room to enlarge it.
    Path burst = Path::Polygon(Path::StarPoints(c, 18.5f, 15.0f, 12));
    cv.Shadow(burst, {0.2f, 0, 0, 0.5f}, 1.5f, {0, 1.2f});
    PaintGlossy(cv, burst, {Hex(0xFF5A4A), Hex(0xB0102A), Hex(0xFF9A8A), 0.0f, 0.45f}, 0);
    cv.Stroke(burst, 1.4f, Paint::Solid(Hex(0x5A0010)));
    // The bar spans y 9 to 23 and the dot below starts at 25.1, which leaves a gap of about 2
    // pixels.
    cv.Fill(Path::RoundRect(c.x - 2.6f, c.y - 11, 5.2f, 14, 2.6f), Paint::Solid(Hex(0xFFF6F0)));
    cv.Fill(Path::Circle(c + Vec2{0, 8}, 2.9f), Paint::Solid(Hex(0xFFF6F0)));
    out.push_back(cv.ToPicture(S(names::kMapHardBadge), kPpu));
}

}  // namespace

// Appends fifteen pictures to out: five buttons, the marker, the hard badge, four star badges, and
// a lit and an unlit star in two sizes. What out already holds is kept.
void PaintMapPieces(PictureList& out) {
    for (int k = 0; k < 5; ++k) LevelButton(out, k);
    Marker(out);
    HardBadge(out);
    // Zero stars is a result of its own, so n runs from 0 to 3 and makes four badges. Stars light
    // up from the left: n = 2 lights the left and middle ones.
    for (int n = 0; n <= 3; ++n) {
        Canvas cv(84, 32);
        Path plate = Path::RoundRect(3, 6, 78, 22, 11);
        cv.Fill(plate, Paint::Solid(Hex(0x1A1240, 0.55f)));
        for (int i = 0; i < 3; ++i) {
            // Centres fall at 18, 42 and 66, symmetric about the middle of the 84 pixel canvas.
            // The middle star is larger and sits higher.
            float x = 18.0f + 24 * i;
            float y = i == 1 ? 14.0f : 17.0f;
            PaintStar(cv, {x, y}, i == 1 ? 12.5f : 11.0f, i < n);
        }
        out.push_back(cv.ToPicture(S(names::kStarBadge[n]), kPpu));
    }
    for (int on = 1; on >= 0; --on) {
        Canvas small(28, 28);
        PaintStar(small, {14, 14.5f}, 12.5f, on);
        out.push_back(small.ToPicture(S(on ? names::kStarSmallOn : names::kStarSmallOff), kPpu));
    }
    for (int on = 1; on >= 0; --on) {
        Canvas big(96, 96);
        // The glow goes down first so that it lies behind the star.
        if (on) PaintGlow(big, {48, 50}, 48, Hex(0xFFE27A, 0.6f));
        PaintStar(big, {48, 50}, 42, on);
        out.push_back(big.ToPicture(S(on ? names::kStarBigOn : names::kStarBigOff), kPpu));
    }
}

}  // namespace velmora::art
