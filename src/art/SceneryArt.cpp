// Backgrounds: four play landscapes, the home and loading screens, the splash and a
// world-map tile that stacks vertically. The board covers the middle of a play
// background, so the interest sits in the sky above it and the ground below it.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

// The scenes below place their shapes with literal coordinates chosen for this size, so changing
// it means reworking those numbers too.
constexpr int kW = 480, kH = 800;
constexpr float kPi = 3.14159265f;
constexpr float kPpu = 96.0f;
std::string S(std::string_view v) {
    return std::string(v);
}

void Sky(Canvas& cv, std::initializer_list<Stop> stops, float y0 = 0, float y1 = kH) {
    // The rectangle covers the whole canvas whatever y0 and y1 are; they only place the gradient.
    // A last stop at 0.72 is reached at y = 576, and its colour continues unchanged down to the
    // bottom.
    cv.Fill(Path::Rect(0, 0, kW, kH), Paint::Linear({0, y0}, {0, y1}, stops));
}

// A ridge line across the picture from sines; everything below it is filled.
Path Ridge(float base, std::initializer_list<std::array<float, 3>> waves, float bottom = kH,
           float step = 6) {
    Path p;
    p.MoveTo({-2, bottom});
    for (float x = -2; x <= kW + 2; x += step) {
        float y = base;
        // Each wave is amplitude, radians per pixel and phase. The amplitudes add up to the
        // largest rise or fall around base: 560 with waves of 24 and 12 stays between 524 and 596.
        // Keep that range in mind when placing things on a ridge.
        for (const auto& w : waves) y += w[0] * std::sin(x * w[1] + w[2]);
        p.LineTo({x, y});
    }
    p.LineTo({kW + 2, bottom});
    return p.Close();
}

void Cloud(Canvas& cv, Vec2 c, float s, Color col, float alpha = 1) {
    Path puff;
    const float parts[][3] = {{-30, 4, 16}, {-12, -8, 22}, {12, -12, 24}, {32, 0, 17}, {0, 6, 20}};
    // The circles and the flat base go into one path and are filled once. They wind the same way,
    // so overlaps count as inside and a translucent cloud shows no darker patches where puffs
    // meet.
    for (const auto& q : parts) puff.Add(Path::Circle(c + Vec2{q[0] * s, q[1] * s}, q[2] * s));
    Path base = Path::RoundRect(c.x - 44 * s, c.y, 88 * s, 20 * s, 10 * s);
    puff.Add(base);
    // The same outline, darker and shifted down by 5 * s, is painted first so that it shows as a
    // shaded underside below the cloud.
    cv.Fill(puff.Transformed(Affine::Translate(0, 5 * s)),
            Paint::Solid(WithAlpha(Darker(col, 0.18f), 0.35f * alpha)));
    cv.Fill(puff,
            Paint::Linear(c - Vec2{0, 36 * s}, c + Vec2{0, 20 * s},
                          {{0, WithAlpha(Lighter(col, 0.6f), alpha)}, {1, WithAlpha(col, alpha)}}));
}

void Sun(Canvas& cv, Vec2 c, float r, Color core, Color halo) {
    // The glow goes down before the disc; the other way round it would wash over the sun's edge.
    PaintGlow(cv, c, r * 3.2f, WithAlpha(halo, 0.55f));
    cv.Fill(Path::Circle(c, r), Paint::Radial(c, r, {{0, Lighter(core, 0.7f)}, {1, core}}));
}

void PineTree(Canvas& cv, float x, float base, float h, Color c) {
    cv.Fill(Path::Rect(x - h * 0.04f, base - h * 0.2f, h * 0.08f, h * 0.22f),
            Paint::Solid(Darker(c, 0.5f)));
    for (int i = 0; i < 3; ++i) {
        // Each tier sits lower and is wider than the one before and is painted over it. With h =
        // 50 the first spans 50 to 22.5 pixels above base with a half width of 10, the third 28 to
        // 2.5 with a half width of 18.
        float top = base - h + i * h * 0.22f, bot = base - h * 0.45f + i * h * 0.2f;
        float half = h * (0.2f + 0.08f * i);
        Path tier = Path::Polygon({{x, top}, {x + half, bot}, {x - half, bot}});
        cv.Fill(tier, Paint::Linear({x - half, 0}, {x + half, 0},
                                    {{0, Lighter(c, 0.12f)}, {1, Darker(c, 0.2f)}}));
    }
}

void RoundTree(Canvas& cv, float x, float base, float s, Color c) {
    cv.Fill(Path::RoundRect(x - 3 * s, base - 22 * s, 6 * s, 23 * s, 2 * s),
            Paint::Solid(Hex(0x7A4A2A)));
    Path crown;
    crown.Add(Path::Circle({x, base - 34 * s}, 15 * s));
    crown.Add(Path::Circle({x - 10 * s, base - 26 * s}, 11 * s));
    crown.Add(Path::Circle({x + 10 * s, base - 27 * s}, 11 * s));
    // The gradient is centred up and to the left of the crown, so that side is lightest and the
    // far lower right is darkest. Its radius of 34 * s is measured from this point, not from the
    // crown's middle.
    Vec2 light{x - 8 * s, base - 44 * s};
    cv.Fill(crown, Paint::Radial(light, 34 * s,
                                 {{0, Lighter(c, 0.35f)}, {0.6f, c}, {1, Darker(c, 0.3f)}}));
}

void Flowers(Canvas& cv, Dice& dice, int n, float y0, float y1,
             std::initializer_list<Color> colours) {
    // At least one colour is needed, because the pick below takes a remainder by the list's size.
    // y0 and y1 must differ as well, since the size formula divides by their distance.
    std::vector<Color> cs(colours);
    for (int i = 0; i < n; ++i) {
        // The braces fix the order of the two draws, x before y. The scenes share one Dice among
        // several helpers, so adding, removing or reordering a draw here also moves whatever is
        // scattered afterwards.
        Vec2 p{dice.Range(0, kW), dice.Range(y0, y1)};
        // Flowers lower in the band look nearer: the factor runs from 0.6 at y0 to 1.4 at y1, so
        // radii go from about 1.2 to 2.2 at the top and 2.8 to 5 at the bottom.
        float r = dice.Range(2.0f, 3.6f) * (0.6f + 0.8f * (p.y - y0) / (y1 - y0));
        Color c = cs[dice.Next() % cs.size()];
        for (int k = 0; k < 5; ++k) {
            float a = 2 * kPi * k / 5;
            cv.Fill(Path::Circle(p + Vec2{std::cos(a), std::sin(a)} * r, r * 0.75f),
                    Paint::Solid(c));
        }
        cv.Fill(Path::Circle(p, r * 0.55f), Paint::Solid(Hex(0xFFE066)));
    }
}

void Stars(Canvas& cv, Dice& dice, int n, float y0, float y1) {
    for (int i = 0; i < n; ++i) {
        Vec2 p{dice.Range(0, kW), dice.Range(y0, y1)};
        float r = dice.Range(0.6f, 1.6f);
        // About one star in eight becomes a four-pointed twinkle with a glow. A plain star draws
        // one more number for its brightness, so changing this threshold also shifts the positions
        // of the stars that follow.
        if (dice.Unit() < 0.12f) {
            PaintGlow(cv, p, r * 6, Color{0.8f, 0.85f, 1, 0.45f});
            cv.Fill(Path::Polygon(Path::StarPoints(p, r * 4, r * 0.7f, 4)),
                    Paint::Solid(Color{1, 1, 1, 0.95f}));
        } else {
            cv.Fill(Path::Circle(p, r), Paint::Solid(Color{1, 1, 1, dice.Range(0.5f, 1.0f)}));
        }
    }
}

void Rays(Canvas& cv, Vec2 c, int n, float len, Color col, float turn = 0) {
    Path rays;
    for (int i = 0; i < n; ++i) {
        // Each wedge takes half of its share of the circle, leaving a gap as wide as the ray. With
        // n = 18 a share is 20 degrees, so 10 degrees of light are followed by 10 of nothing.
        float a0 = turn + 2 * kPi * i / n, a1 = a0 + kPi / n;
        rays.Add(Path::Polygon({c, c + Vec2{std::cos(a0), std::sin(a0)} * len,
                                c + Vec2{std::cos(a1), std::sin(a1)} * len}));
    }
    cv.Fill(rays, Paint::Radial(c, len, {{0, col}, {1, WithAlpha(col, 0)}}), Blend::Screen);
}

void Vignette(Canvas& cv, float strength) {
    // The tint starts at 0.6 of an ellipse with radii 408 and 560. The middle of a side edge is at
    // about 0.59 and stays clear, the middle of the top is at 0.71 and gets about 0.29 of
    // strength, and a corner at 0.93 gets about 0.81.
    cv.Fill(Path::Rect(0, 0, kW, kH),
            Paint::Radial({kW / 2.0f, kH / 2.0f}, kW * 0.85f, kH * 0.7f,
                          {{0.6f, Color{0, 0, 0.05f, 0}}, {1, Color{0, 0, 0.05f, strength}}}));
}

// 0: a meadow on a bright morning
void Meadow(Canvas& cv) {
    // Painted strictly from back to front, as are the other landscapes: later fills cover earlier
    // ones, so a layer's place in the sequence is its depth.
    Sky(cv, {{0, Hex(0x3FA8F5)}, {0.55f, Hex(0x9FDCFF)}, {0.72f, Hex(0xE4F7FF)}});
    Sun(cv, {380, 96}, 36, Hex(0xFFE45C), Hex(0xFFF6C0));
    Rays(cv, {380, 96}, 14, 300, Color{1, 1, 0.9f, 0.18f}, 0.1f);
    Cloud(cv, {110, 120}, 1.1f, Hex(0xFFFFFF));
    Cloud(cv, {300, 200}, 0.8f, Hex(0xF4FBFF), 0.9f);
    Cloud(cv, {60, 260}, 0.6f, Hex(0xF4FBFF), 0.8f);
    cv.Fill(Ridge(560, {{{24, 0.011f, 0.5f}}, {{12, 0.027f, 2.0f}}}),
            Paint::Linear({0, 500}, {0, 640}, {{0, Hex(0x8ED0C8)}, {1, Hex(0x6CB8B0)}}));
    cv.Fill(Ridge(610, {{{20, 0.014f, 1.7f}}, {{9, 0.04f, 0.3f}}}),
            Paint::Linear({0, 580}, {0, 700}, {{0, Hex(0x8EDB5A)}, {1, Hex(0x4FB03A)}}));
    // The fixed seed makes the scatter repeatable. The trees draw from it first and the flowers go
    // on from there, so changing the number of trees rearranges the flowers too.
    Dice dice(1);
    for (int i = 0; i < 7; ++i)
        RoundTree(cv, 30 + i * 70 + dice.Range(-15, 15), 640 + dice.Range(-10, 12),
                  dice.Range(0.7f, 1.0f), Hex(0x3E9E3A));
    cv.Fill(Ridge(690, {{{16, 0.01f, 0.9f}}, {{7, 0.05f, 1.1f}}}),
            Paint::Linear({0, 670}, {0, 800}, {{0, Hex(0x7FD04A)}, {1, Hex(0x3A9A2E)}}));
    Flowers(cv, dice, 70, 700, 795, {Hex(0xFF6FA8), Hex(0xFFFFFF), Hex(0xFFB02E), Hex(0xB07CFF)});
    Vignette(cv, 0.25f);
}

// 1: a canyon at sunset
void Sunset(Canvas& cv) {
    Sky(cv, {{0, Hex(0x2E1A6E)},
             {0.3f, Hex(0x8A3A9A)},
             {0.55f, Hex(0xF0707A)},
             {0.72f, Hex(0xFFC07A)}});
    // The disc reaches down to y = 630, and the mesas painted later around base 600 cover its
    // lower part, which makes it look half set.
    Sun(cv, {170, 560}, 70, Hex(0xFFD27A), Hex(0xFFA060));
    Dice dice(2);
    for (int i = 0; i < 6; ++i) {
        Vec2 p{dice.Range(0, kW), dice.Range(200, 420)};
        cv.Fill(Path::Ellipse(p, dice.Range(60, 120), dice.Range(5, 9)),
                Paint::Solid(Hex(0xFFB8A0, 0.35f)));
    }
    Stars(cv, dice, 40, 0, 180);
    // flat-topped mesas, far to near
    auto mesa = [&](float base, float seed, Color c0, Color c1) {
        Path p;
        p.MoveTo({-2, kH});
        // A generator of its own keeps this range's outline from using up the scene's draws, so a
        // mesa layer can be changed without moving the others. The seed is converted to an
        // integer, so fractions in it have no effect.
        Dice d(static_cast<std::uint32_t>(seed));
        float x = -2;
        float y = base;
        p.LineTo({x, y});
        while (x < kW + 2) {
            float run = d.Range(30, 90);
            float top = base - d.Range(0, 70);
            // The sides slope over 8 pixels each. As a run is at least 30 wide, a flat top of 14
            // or more remains; a lower minimum than 16 would make the sides cross.
            p.LineTo({x + 8, top});
            p.LineTo({x + run - 8, top});
            p.LineTo({x + run, base + d.Range(-6, 6)});
            // Run and gap together move x by at least 40, so the loop ends. The last mesa may run
            // past the right edge, where it is out of the picture.
            x += run + d.Range(10, 40);
            p.LineTo({x, base});
        }
        p.LineTo({kW + 2, kH}).Close();
        cv.Fill(p, Paint::Linear({0, base - 80}, {0, base + 120}, {{0, c0}, {1, c1}}));
    };
    mesa(600, 5, Hex(0xB8507A), Hex(0x8A3A6A));
    mesa(660, 9, Hex(0x7A2A5E), Hex(0x55204E));
    cv.Fill(Ridge(720, {{{10, 0.012f, 0.4f}}, {{5, 0.05f, 1.0f}}}),
            Paint::Linear({0, 700}, {0, 800}, {{0, Hex(0x3E1848)}, {1, Hex(0x24102E)}}));
    // birds heading home
    for (int i = 0; i < 5; ++i) {
        // The birds trail off to the right at 22 pixel intervals, each 4 lower than the last, with
        // every second one dropped by another 12 to stagger the line.
        Vec2 b{300 + i * 22.0f, 260 + ((i % 2) ? 12.0f : 0.0f) + i * 4.0f};
        Path v;
        // Two curves meet at b, the body, and rise to wing tips 7 pixels to either side.
        v.MoveTo(b + Vec2{-7, -3})
            .QuadTo(b + Vec2{-3, -4}, b)
            .QuadTo(b + Vec2{3, -4}, b + Vec2{7, -3});
        cv.Stroke(v, 1.6f, Paint::Solid(Hex(0x3A1848)), Blend::Normal, 1.0f, false);
    }
    Vignette(cv, 0.3f);
}

// 2: snowy peaks under the stars, with a lake
void Night(Canvas& cv) {
    Sky(cv, {{0, Hex(0x0A0F3A)}, {0.5f, Hex(0x22307A)}, {0.72f, Hex(0x4A5AB0)}});
    Dice dice(3);
    Stars(cv, dice, 160, 0, 520);
    // aurora
    for (int k = 0; k < 3; ++k) {
        Path band;
        // The outline follows the upper edge to the right and the lower one back to the left, so
        // it closes without crossing itself. The lower edge is 60 pixels down with its small
        // ripple shifted by 0.5, which varies the band's thickness by at most about 7.
        band.MoveTo({-10, 170.0f + k * 30});
        for (float x = -10; x <= kW + 10; x += 10)
            band.LineTo(
                {x, 170.0f + k * 30 + 40 * std::sin(x * 0.012f + k) + 14 * std::sin(x * 0.04f)});
        for (float x = kW + 10; x >= -10; x -= 10)
            band.LineTo({x, 230.0f + k * 30 + 40 * std::sin(x * 0.012f + k) +
                                14 * std::sin(x * 0.04f + 0.5f)});
        band.Close();
        // The gradient spans the same 150 to 320 for the three bands, not each band's own height.
        // Its colours start and end at zero alpha, so the light fades out at both ends.
        cv.Fill(band,
                Paint::Linear(
                    {0, 150}, {0, 320},
                    {{0, Hex(0x5CFFC8, 0)}, {0.5f, Hex(0x5CFFC8, 0.22f)}, {1, Hex(0x4A8AFF, 0)}}),
                Blend::Screen);
    }
    Vec2 moon{110, 110};
    PaintGlow(cv, moon, 110, Hex(0xCFE0FF, 0.35f));
    // The gradient's centre is shifted 8 pixels up and left of the disc, which shades the lower
    // right and makes the moon look round.
    cv.Fill(Path::Circle(moon, 34),
            Paint::Radial(moon + Vec2{-8, -8}, 44, {{0, Hex(0xFFFFF4)}, {1, Hex(0xD8DCF0)}}));
    for (Vec2 d : {Vec2{10, -8}, Vec2{-12, 10}, Vec2{6, 14}})
        cv.Fill(Path::Circle(moon + d, 5), Paint::Solid(Hex(0xB8C0DA, 0.6f)));
    // mountains with snow caps
    auto peaks = [&](float base, std::vector<std::array<float, 2>> tops, Color c) {
        // The outline runs from the bottom left up to base, through the tops and down again on the
        // right, so tops must be listed from left to right. Neighbouring tops are joined by
        // straight lines, with no valley point added between them.
        std::vector<Vec2> pts = {{-2, kH}, {-2, base}};
        for (const auto& t : tops) pts.push_back({t[0], t[1]});
        pts.push_back({kW + 2, base});
        pts.push_back({kW + 2, kH});
        Path m = Path::Polygon(pts);
        cv.Fill(m,
                Paint::Linear({0, 380}, {0, 700}, {{0, Lighter(c, 0.1f)}, {1, Darker(c, 0.3f)}}));
        // The snow caps are wider than the slopes beneath them, so they are clipped to the
        // mountain's outline. PopClip must follow, or the nearer peaks, trees and lake would be
        // clipped as well.
        cv.PushClip(m);
        for (const auto& t : tops) {
            // Starts at the summit and returns along a jagged lower edge, its points lying between
            // 36 and 52 pixels below the top.
            Path cap = Path::Polygon({{t[0], t[1]},
                                      {t[0] + 40, t[1] + 46},
                                      {t[0] + 18, t[1] + 38},
                                      {t[0], t[1] + 52},
                                      {t[0] - 20, t[1] + 36},
                                      {t[0] - 42, t[1] + 48}});
            cv.Fill(cap, Paint::Linear({t[0] - 40, 0}, {t[0] + 40, 0},
                                       {{0, Hex(0xFFFFFF)}, {1, Hex(0xB8C4E8)}}));
        }
        cv.PopClip();
    };
    peaks(600, {{40, 470}, {150, 400}, {250, 480}, {350, 420}, {460, 500}}, Hex(0x3A4A8A));
    peaks(640, {{90, 540}, {210, 500}, {330, 560}, {430, 520}}, Hex(0x2A3570));
    // The trees stand at y = 672 and the lake painted next begins at 668, so the water covers the
    // feet of the trunks and the shore stays a clean line.
    for (int i = 0; i < 12; ++i)
        PineTree(cv, 10 + i * 42 + dice.Range(-8, 8), 672, dice.Range(40, 62), Hex(0x16204A));
    // the lake reflects the sky
    cv.Fill(Path::Rect(0, 668, kW, 132),
            Paint::Linear({0, 668}, {0, 800}, {{0, Hex(0x3A4A9A)}, {1, Hex(0x141C50)}}));
    for (int i = 0; i < 14; ++i) {
        // One glint per row, 8.5 pixels apart, from 680 to 790.5, which keeps the whole set on the
        // water.
        float y = 680 + i * 8.5f;
        float x = dice.Range(20, 400);
        cv.Fill(Path::RoundRect(x, y, dice.Range(30, 80), 1.6f, 0.8f),
                Paint::Solid(Color{0.8f, 0.85f, 1, 0.3f}));
    }
    // Placed at x = 110, directly below the moon, as its reflection. Move the two together.
    cv.Fill(Path::Ellipse({110, 720}, 20, 5), Paint::Solid(Color{1, 1, 0.95f, 0.4f}));
    Vignette(cv, 0.35f);
}

// 3: under the sea
void Sea(Canvas& cv) {
    Sky(cv, {{0, Hex(0x38E0E8)}, {0.4f, Hex(0x1A90D0)}, {1, Hex(0x0A2A6A)}});
    Path rays;
    for (int i = 0; i < 7; ++i) {
        float x = 20 + i * 72.0f;
        // A shaft is 34 pixels wide at the top and 80 at the bottom, leaning right. The next one
        // starts 72 further on, so they overlap by 8 pixels at the foot; filling them as one path
        // keeps that strip from being lit twice.
        rays.Add(Path::Polygon({{x, -10}, {x + 34, -10}, {x + 120, 620}, {x + 40, 620}}));
    }
    cv.Fill(rays,
            Paint::Linear({0, 0}, {0, 620}, {{0, Color{1, 1, 1, 0.22f}}, {1, Color{1, 1, 1, 0}}}),
            Blend::Screen);
    Dice dice(4);
    // far fish
    for (int i = 0; i < 6; ++i) {
        Vec2 f{dice.Range(30, 450), dice.Range(120, 420)};
        // Odd fish face right and even ones left: the tail is placed on the side opposite to dir.
        float s = dice.Range(0.6f, 1.0f), dir = (i % 2) ? 1.0f : -1.0f;
        Path fish = Path::Ellipse(f, 14 * s, 6 * s);
        fish.Add(Path::Polygon({f + Vec2{-dir * 12 * s, 0}, f + Vec2{-dir * 22 * s, -7 * s},
                                f + Vec2{-dir * 22 * s, 7 * s}}));
        cv.Fill(fish, Paint::Solid(Hex(0x0E4E8A, 0.45f)));
    }
    // sand and coral
    cv.Fill(Ridge(700, {{{14, 0.012f, 0.3f}}, {{6, 0.05f, 1.2f}}}),
            Paint::Linear({0, 680}, {0, 800}, {{0, Hex(0xF2D08A)}, {1, Hex(0xC89A5A)}}));
    auto weed = [&](float x, float base, float h, Color c) {
        Path p;
        // Each blade sways up to 10 pixels to either side through slightly more than one full
        // wave, as 7 radians is about 1.1 turns. Adding x to the phase keeps neighbours from
        // bending in step.
        p.MoveTo({x, base});
        for (float t = 0; t <= 1.0f; t += 0.05f)
            p.LineTo({x + 10 * std::sin(t * 7 + x), base - h * t});
        cv.Stroke(
            p, 7.0f,
            Paint::Linear({0, base - h}, {0, base}, {{0, Lighter(c, 0.3f)}, {1, Darker(c, 0.2f)}}),
            Blend::Normal, 1.0f, false);
    };
    for (int i = 0; i < 9; ++i)
        weed(20 + i * 55 + dice.Range(-10, 10), 740 + dice.Range(-10, 20), dice.Range(60, 130),
             (i % 2) ? Hex(0x2FB06A) : Hex(0x1E8A5A));
    auto coral = [&](Vec2 b, float s, Color c) {
        Path p;
        p.Add(Path::RoundRect(b.x - 5 * s, b.y - 40 * s, 10 * s, 40 * s, 5 * s));
        p.Add(Path::RoundRect(b.x - 20 * s, b.y - 30 * s, 8 * s, 26 * s, 4 * s));
        p.Add(Path::RoundRect(b.x + 12 * s, b.y - 34 * s, 8 * s, 30 * s, 4 * s));
        // The foot joins the pieces: both side branches end 4 * s above the base, inside this 10 *
        // s high bar. The parts wind the same way and are filled together, so no joints show.
        p.Add(Path::RoundRect(b.x - 20 * s, b.y - 10 * s, 40 * s, 10 * s, 5 * s));
        cv.Fill(p, Paint::Linear(b - Vec2{0, 40 * s}, b,
                                 {{0, Lighter(c, 0.3f)}, {1, Darker(c, 0.2f)}}));
    };
    coral({70, 770}, 1.3f, Hex(0xFF6A8A));
    coral({250, 780}, 1.0f, Hex(0xFF9A4A));
    coral({410, 772}, 1.4f, Hex(0xC85AE8));
    for (int i = 0; i < 30; ++i) {
        Vec2 b{dice.Range(0, kW), dice.Range(0, 760)};
        float r = dice.Range(2, 7);
        cv.Stroke(Path::Circle(b, r), 1.1f, Paint::Solid(Color{1, 1, 1, 0.55f}));
        // A small highlight a third of the way out towards the upper left makes the ring read as a
        // bubble.
        cv.Fill(Path::Circle(b + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.25f),
                Paint::Solid(Color{1, 1, 1, 0.7f}));
    }
    Vignette(cv, 0.3f);
}

void Castle(Canvas& cv, Vec2 base, float s) {
    Color wall = Hex(0xF4E8FF), shade = Hex(0xC8B0F0), roof = Hex(0xFF5C9A);
    auto tower = [&](float x, float w, float h) {
        Path t = Path::Rect(base.x + (x - w / 2) * s, base.y - h * s, w * s, h * s);
        cv.Fill(t, Paint::Linear({base.x + (x - w / 2) * s, 0}, {base.x + (x + w / 2) * s, 0},
                                 {{0, wall}, {1, shade}}));
        // The roof is 1.4 times as high as the tower is wide and reaches 0.62 * w to either side,
        // against 0.5 * w for the wall. A tower 20 wide therefore gets eaves 2.4 units beyond each
        // wall.
        Path r = Path::Polygon({{base.x + x * s, base.y - (h + w * 1.4f) * s},
                                {base.x + (x + w * 0.62f) * s, base.y - h * s},
                                {base.x + (x - w * 0.62f) * s, base.y - h * s}});
        cv.Fill(r, Paint::Linear({base.x + (x - w) * s, 0}, {base.x + (x + w) * s, 0},
                                 {{0, Lighter(roof, 0.3f)}, {1, Darker(roof, 0.2f)}}));
        Path win = Path::RoundRect(base.x + (x - w * 0.15f) * s, base.y - (h - w * 0.3f) * s,
                                   w * 0.3f * s, w * 0.45f * s, w * 0.15f * s);
        cv.Fill(win, Paint::Solid(Hex(0xFFD86A)));
        // a flag on top
        Vec2 tip{base.x + x * s, base.y - (h + w * 1.4f) * s};
        cv.Fill(Path::Rect(tip.x - 0.8f, tip.y - 14 * s, 1.6f, 14 * s),
                Paint::Solid(Hex(0x7A5A9A)));
        cv.Fill(Path::Polygon({tip + Vec2{0.8f, -14 * s}, tip + Vec2{12 * s, -10 * s},
                               tip + Vec2{0.8f, -6 * s}}),
                Paint::Solid(Hex(0xFFD21C)));
    };
    cv.Fill(Path::Rect(base.x - 60 * s, base.y - 50 * s, 120 * s, 50 * s),
            Paint::Linear({0, base.y - 50 * s}, {0, base.y}, {{0, wall}, {1, shade}}));
    // The battlements begin 58 units up and are 9 high, so they sink one unit into the wall, whose
    // top is at 50, and no gap can show between them.
    for (int i = 0; i < 6; ++i)
        cv.Fill(Path::Rect(base.x + (-60 + i * 22) * s, base.y - 58 * s, 12 * s, 9 * s),
                Paint::Solid(wall));
    cv.Fill(Path::RoundRect(base.x - 12 * s, base.y - 30 * s, 24 * s, 30 * s, 12 * s),
            Paint::Solid(Hex(0x7A4AA0)));
    // Painted from the outer towers inwards, so the tall central one overlaps its neighbours. With
    // roof and flagpole it is 160 + 42 + 14 = 216 units high, about 248 pixels at the scale Home
    // uses.
    tower(-60, 26, 90);
    tower(60, 26, 90);
    tower(-26, 20, 120);
    tower(26, 20, 120);
    tower(0, 30, 160);
}

void Home(Canvas& cv) {
    Sky(cv, {{0, Hex(0x4A2A9A)}, {0.45f, Hex(0xB46AD8)}, {0.7f, Hex(0xFFB0C8)}});
    Rays(cv, {240, 470}, 18, 560, Color{1, 0.95f, 0.8f, 0.22f});
    Dice dice(6);
    Stars(cv, dice, 40, 0, 260);
    Cloud(cv, {90, 330}, 1.0f, Hex(0xFFE4F0), 0.9f);
    Cloud(cv, {390, 280}, 0.8f, Hex(0xFFE4F0), 0.85f);
    cv.Fill(Ridge(600, {{{30, 0.01f, 0.2f}}, {{12, 0.03f, 1.0f}}}),
            Paint::Linear({0, 560}, {0, 700}, {{0, Hex(0xC88AE8)}, {1, Hex(0x9A5AC8)}}));
    Path hill;
    hill.MoveTo({-10, 800})
        .LineTo({-10, 640})
        .QuadTo({240, 530}, {490, 640})
        .LineTo({490, 800})
        .Close();
    // The castle has to come before the hill. The hill's curve peaks at y = 585 (a quarter of 640
    // twice plus half of 530), so it covers the walls' foot at y = 600 and the castle seems to
    // stand behind the crest.
    Castle(cv, {240, 600}, 1.15f);
    cv.Fill(hill, Paint::Linear({0, 560}, {0, 800}, {{0, Hex(0x8EE06A)}, {1, Hex(0x3A9A3E)}}));
    for (int i = 0; i < 5; ++i)
        RoundTree(cv, 20 + i * 110 + dice.Range(-10, 10), 700 + dice.Range(0, 30), 1.1f,
                  Hex(0x3E9E4A));
    Flowers(cv, dice, 60, 690, 795, {Hex(0xFF6FA8), Hex(0xFFFFFF), Hex(0xFFD21C)});
    // floating sparkles for magic
    for (int i = 0; i < 14; ++i) {
        // The sparkles come after the castle, hill and trees, so they float in front of them, with
        // the vignette alone still to follow.
        Vec2 p{dice.Range(20, 460), dice.Range(300, 620)};
        float r = dice.Range(3, 7);
        PaintGlow(cv, p, r * 2, Color{1, 1, 0.85f, 0.5f});
        cv.Fill(Path::Polygon(Path::StarPoints(p, r, r * 0.25f, 4)),
                Paint::Solid(Color{1, 1, 1, 0.9f}));
    }
    Vignette(cv, 0.25f);
}

// Shared by the loading screen and the splash. The seed changes just the scattered discs and
// sparkles; the backdrop and rays stay the same, so the two screens match without being identical.
void Glamour(Canvas& cv, std::uint32_t seed) {
    cv.Fill(Path::Rect(0, 0, kW, kH),
            Paint::Radial({240, 360}, 520,
                          {{0, Hex(0x7A36D8)}, {0.6f, Hex(0x3A1680)}, {1, Hex(0x170838)}}));
    Rays(cv, {240, 360}, 16, 620, Color{1, 0.9f, 1, 0.12f}, 0.15f);
    Dice dice(seed);
    for (int i = 0; i < 26; ++i) {
        Vec2 p{dice.Range(0, kW), dice.Range(0, kH)};
        float r = dice.Range(8, 36);
        // The discs keep a trace of colour at the rim, 0.02 against 0.18 in the middle, so they
        // read as out-of-focus lights with an edge instead of fading away entirely.
        cv.Fill(Path::Circle(p, r),
                Paint::Radial(p, r,
                              {{0, Hsv(dice.Range(260, 340), 0.4f, 1, 0.18f)},
                               {1, Hsv(300, 0.4f, 1, 0.02f)}}),
                Blend::Screen);
    }
    for (int i = 0; i < 30; ++i) {
        Vec2 p{dice.Range(0, kW), dice.Range(0, kH)};
        float r = dice.Range(1.5f, 4.5f);
        PaintGlow(cv, p, r * 2.5f, Color{1, 1, 1, 0.5f});
        cv.Fill(Path::Polygon(Path::StarPoints(p, r, r * 0.25f, 4)),
                Paint::Solid(Color{1, 1, 1, 0.9f}));
    }
}

// The map tile repeats every kH pixels downwards: every shape that crosses the top or
// bottom edge is painted again one tile away, and the ground's waves repeat with it.
void MapTile(Canvas& cv) {
    cv.Fill(Path::Rect(0, 0, kW, kH), Paint::Solid(Hex(0x7ACB52)));
    Dice dice(8);
    auto wrapped = [&](const std::function<void(float dy)>& paint) {
        // Calls the painter with the three vertical offsets. Random values must be drawn before
        // calling wrapped: drawn inside, they would differ between the copies and the halves at
        // the two edges would not match.
        paint(0);
        paint(-kH);
        paint(kH);
    };
    // lighter and darker meadow patches
    for (int i = 0; i < 26; ++i) {
        Vec2 p{dice.Range(0, kW), dice.Range(0, kH)};
        float rx = dice.Range(50, 120), ry = rx * dice.Range(0.5f, 0.8f);
        Color c = (i % 2) ? Hex(0xA2E070, 0.45f) : Hex(0x4FA83A, 0.35f);
        wrapped([&](float dy) {
            Vec2 q = p + Vec2{0, dy};
            // Skips copies wholly outside the tile. A patch at y = 780 with ry = 60 reaches 840,
            // so its copy at -20 is kept and paints the missing 40 pixels at the top.
            if (q.y + ry < 0 || q.y - ry > kH) return;
            cv.Fill(Path::Ellipse(q, rx, ry),
                    Paint::Radial(q, rx, ry, {{0, c}, {1, WithAlpha(c, 0)}}));
        });
    }
    // a river winding down the tile; its course repeats with the tile
    auto riverX = [](float y) {
        // The waves have periods of kH and kH / 2, so the course has the same position and slope
        // at the top and bottom edges; any new term needs a whole number of cycles per tile. The
        // centre stays between 60 and 420, which keeps even the banks inside the width.
        return 240 + 150 * std::sin(2 * kPi * y / kH) + 30 * std::sin(4 * kPi * y / kH + 1);
    };
    Path bank, water;
    const float bankW = 46, waterW = 36;
    // Down the left side, then back up the right. Both runs go past the top and bottom edges, so
    // the outline's closing ends fall outside the tile.
    for (float y = -10; y <= kH + 10; y += 8) bank.LineTo({riverX(y) - bankW, y});
    for (float y = kH + 10; y >= -10; y -= 8) bank.LineTo({riverX(y) + bankW, y});
    bank.Close();
    for (float y = -10; y <= kH + 10; y += 8) water.LineTo({riverX(y) - waterW, y});
    for (float y = kH + 10; y >= -10; y -= 8) water.LineTo({riverX(y) + waterW, y});
    water.Close();
    // The wider bank goes first, and the water on top leaves a strip of sand 10 pixels wide on
    // either side.
    cv.Fill(bank, Paint::Solid(Hex(0xE8D89A)));
    cv.Fill(water, Paint::Linear({0, 0}, {kW, 0},
                                 {{0, Hex(0x4AC8F0)}, {0.5f, Hex(0x7ADCFF)}, {1, Hex(0x3AA8E0)}}));
    for (int i = 0; i < 24; ++i) {
        float y = dice.Range(0, kH);
        // Ripples stay within 18 pixels of the centre line and extend 8 to each side, so they
        // reach at most 26 from it while the water reaches 36.
        float x = riverX(y) + dice.Range(-18, 18);
        cv.Fill(Path::RoundRect(x - 8, y, 16, 2, 1), Paint::Solid(Color{1, 1, 1, 0.5f}));
    }
    // trees, rocks and flowers scattered away from the river
    for (int i = 0; i < 34; ++i) {
        float y = dice.Range(0, kH);
        float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
        // Measured from the river's centre at the tree's own height. The minimum of 70 leaves room
        // for the widest crown, about 24 pixels to a side, beyond the bank at 46.
        float x = riverX(y) + side * dice.Range(70, 230);
        // Trees that land outside the width are dropped and not replaced, so fewer than 34 may
        // appear. Dropping one also skips its size and kind draws, which affects the trees after
        // it.
        if (x < -10 || x > kW + 10) continue;
        float s = dice.Range(0.7f, 1.1f);
        bool pine = dice.Unit() < 0.4f;
        wrapped([&](float dy) {
            float by = y + dy;
            if (by < -60 || by > kH + 60) return;
            // The shadow is painted first so that the trunk stands on it, shifted 4 pixels to the
            // right to suit light from the left.
            cv.Fill(Path::Ellipse({x + 4, by}, 16 * s, 5 * s),
                    Paint::Solid(Color{0, 0.2f, 0, 0.25f}));
            if (pine)
                PineTree(cv, x, by, 60 * s, Hex(0x2E8A4A));
            else
                RoundTree(cv, x, by, s, Hex(0x3FA040));
        });
    }
    for (int i = 0; i < 10; ++i) {
        float y = dice.Range(0, kH);
        float x = riverX(y) + (dice.Unit() < 0.5f ? -1 : 1) * dice.Range(60, 200);
        float r = dice.Range(6, 12);
        wrapped([&](float dy) {
            Vec2 c{x, y + dy};
            // A rock is at most 12 pixels high from its centre, so a margin of 20 drops no copy
            // that would still be visible.
            if (c.y < -20 || c.y > kH + 20) return;
            Path rock = Path::Ellipse(c, r * 1.3f, r);
            cv.Fill(rock, Paint::Radial(c + Vec2{-r * 0.4f, -r * 0.5f}, r * 1.6f,
                                        {{0, Hex(0xE4E4EC)}, {1, Hex(0x8A8AA0)}}));
        });
    }
    for (int i = 0; i < 80; ++i) {
        // Keeping 4 pixels away from the top and bottom is enough for dots of radius 2.2 not to
        // touch those edges, which is why they need no wrapped copies.
        Vec2 p{dice.Range(0, kW), dice.Range(4, kH - 4)};
        // Dots closer than 60 pixels to the river's centre are skipped, which keeps them off the
        // water and its bank at 46.
        if (std::fabs(p.x - riverX(p.y)) < 60) continue;
        Color c = (i % 3 == 0) ? Hex(0xFFFFFF) : (i % 3 == 1) ? Hex(0xFF7AB0) : Hex(0xFFD21C);
        cv.Fill(Path::Circle(p, 2.2f), Paint::Solid(c));
    }
}

}  // namespace

void PaintPlayBackground(int index, PictureList& out) {
    Canvas cv(kW, kH);
    switch (index) {
        // clang-format off
        case 0: Meadow(cv); break;
        case 1: Sunset(cv); break;
        case 2: Night(cv); break;
        default: Sea(cv); break;
            // clang-format on
    }
    // The clamp keeps the name lookup inside the table. An index above 3 is painted as Sea by the
    // default case and gets the fourth name, so picture and name still agree.
    out.push_back(cv.ToPicture(S(names::kBgPlay[std::clamp(index, 0, 3)]), kPpu));
}

void PaintHomeBackground(PictureList& out) {
    Canvas cv(kW, kH);
    Home(cv);
    out.push_back(cv.ToPicture(S(names::kBgHome), kPpu));
}

void PaintLoadingBackground(PictureList& out) {
    Canvas cv(kW, kH);
    Glamour(cv, 12);
    out.push_back(cv.ToPicture(S(names::kBgLoading), kPpu));
}

void PaintMapTile(PictureList& out) {
    Canvas cv(kW, kH);
    MapTile(cv);
    out.push_back(cv.ToPicture(S(names::kBgMap), kPpu));
}

void PaintSplash(PictureList& out) {
    Canvas logo = LogoCanvas();
    Canvas cv(kW, kH);
    Glamour(cv, 21);
    // The logo is painted once and used twice: centred across the splash here, then added to the
    // list as a picture of its own, ahead of the splash.
    cv.Draw(logo, (kW - logo.Width()) / 2, 250);
    out.push_back(logo.ToPicture(S(names::kLogo), kPpu));
    out.push_back(cv.ToPicture(S(names::kSplash), kPpu));
}

}  // namespace velmora::art
