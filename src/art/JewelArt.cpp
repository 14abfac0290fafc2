// The jewels: seven cut gems whose outlines differ as much as their colours, so the
// board reads for colour-blind players too; their bomb and lightning variants; the
// magic orb, the collectible star and the time jewel's clock mark.
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;
constexpr float kPpu = 96.0f;

struct Palette {
    Color base, light, dark;
};

const Palette kPalettes[names::kColours] = {
    {Hex(0xE8213B), Hex(0xFF9C9C), Hex(0x6E0515)},  // red heart
    {Hex(0x1FC04A), Hex(0x9CFFAE), Hex(0x08561F)},  // green emerald cut
    {Hex(0x2B7DFF), Hex(0x9ED0FF), Hex(0x0C2A85)},  // blue drop
    {Hex(0xFFC21C), Hex(0xFFF6AE), Hex(0x9A5C00)},  // yellow hexagon
    {Hex(0xA93DF2), Hex(0xE6B4FF), Hex(0x47107F)},  // purple triangle
    {Hex(0xFF7418), Hex(0xFFC997), Hex(0x8E3200)},  // orange rhombus
    {Hex(0xE4E9F4), Hex(0xFFFFFF), Hex(0x7C86A6)},  // white twinkle
};

// The direction light comes from (top left); y grows downwards.
const Vec2 kLight = Normalized({-0.5f, -0.87f});

// A cut gem: its outline, the ring of points the facets start from (on or just
// outside the outline, since the facets are clipped to it) and the table in the middle.
struct Gem {
    Path outline;
    std::vector<Vec2> ring;
    Vec2 centre;
    std::vector<float> tiers;  // scale of each step towards the table; the last is the table
};

std::vector<Vec2> Scaled(const std::vector<Vec2>& pts, Vec2 c, float k, Vec2 shift = {0, 0}) {
    std::vector<Vec2> out;
    for (Vec2 p : pts) out.push_back(c + (p - c) * k + shift);
    return out;
}

// Edge midpoints pushed out by `bulge`: straight sides get two facets each.
std::vector<Vec2> Subdivided(const std::vector<Vec2>& pts, Vec2 c, float bulge) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 m = Lerp(a, b, 0.5f);
        out.push_back(a);
        out.push_back(m + Normalized(m - c) * bulge);
    }
    return out;
}

Gem HeartGem() {
    Gem g;
    const float s = 2.75f;
    const Vec2 o{48, 43};
    auto at = [&](float t) {
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        return Vec2{o.x + x * s, o.y - y * s};
    };
    std::vector<Vec2> smooth;
    for (int i = 0; i < 160; ++i) smooth.push_back(at(2 * kPi * i / 160));
    g.outline = Path::Polygon(smooth);
    g.centre = {48, 47};
    for (int i = 0; i < 12; ++i) g.ring.push_back(at(2 * kPi * i / 12));
    g.ring = Scaled(g.ring, g.centre, 1.08f);
    g.tiers = {0.5f};
    return g;
}

// An emerald cut: a wide rectangle with cut corners and stepped facets. Wider than
// tall, so it cannot be mistaken for the hexagon.
Gem SquareGem() {
    Gem g;
    const float x0 = 4, x1 = 92, y0 = 16, y1 = 80, k = 14;
    std::vector<Vec2> oct = {{x0 + k, y0}, {x1 - k, y0}, {x1, y0 + k}, {x1, y1 - k},
                             {x1 - k, y1}, {x0 + k, y1}, {x0, y1 - k}, {x0, y0 + k}};
    g.outline = Path::RoundPolygon(oct, 3);
    g.centre = {48, 48};
    g.ring = oct;
    g.tiers = {0.78f, 0.55f};  // the steps of an emerald cut
    return g;
}

Gem DropGem() {
    Gem g;
    const float r = 41, cx = 48, cy = 49;
    auto at = [&](float t) {
        return Vec2{cx + 1.28f * r * std::sin(t) * std::sin(t / 2), cy - r * std::cos(t)};
    };
    std::vector<Vec2> smooth;
    for (int i = 0; i < 160; ++i) smooth.push_back(at(2 * kPi * i / 160));
    g.outline = Path::Polygon(smooth);
    g.centre = {48, 60};
    for (int i = 0; i < 10; ++i) g.ring.push_back(at(2 * kPi * i / 10));
    g.ring = Scaled(g.ring, g.centre, 1.07f);
    g.tiers = {0.48f};
    return g;
}

Gem HexagonGem() {
    Gem g;
    g.centre = {48, 48};
    // a little narrower than regular, which keeps it clear of the round and wide cuts
    auto hex = Path::RegularPoints(g.centre, 46, 6);
    for (auto& p : hex) p.x = g.centre.x + (p.x - g.centre.x) * 0.88f;
    g.outline = Path::RoundPolygon(hex, 4);
    g.ring = hex;
    g.tiers = {0.78f, 0.5f};
    return g;
}

Gem TriangleGem() {
    Gem g;
    std::vector<Vec2> tri = {{48, 5}, {92, 84}, {4, 84}};
    g.outline = Path::RoundPolygon(tri, 10);
    g.centre = {48, 58};
    g.ring = Subdivided(tri, g.centre, 5);
    g.tiers = {0.46f};
    return g;
}

Gem RhombusGem() {
    Gem g;
    std::vector<Vec2> rh = {{48, 4}, {88, 48}, {48, 92}, {8, 48}};
    g.outline = Path::RoundPolygon(rh, 5);
    g.centre = {48, 48};
    g.ring = Subdivided(rh, g.centre, 3);
    g.tiers = {0.5f};
    return g;
}

// A twinkle: a four-pointed star with full, curved sides.
Gem TwinkleGem() {
    Gem g;
    g.centre = {48, 48};
    // points to the corners, so it is not read as the upright rhombus
    auto pts = Path::StarPoints(g.centre, 50, 24, 4, kPi / 4);
    std::vector<Vec2> smooth;
    // the sides bow inwards along quadratic curves between the points
    Path p;
    for (int i = 0; i < 8; i += 2) {
        Vec2 tip = pts[i], next = pts[(i + 2) % 8], waist = pts[i + 1];
        if (i == 0) p.MoveTo(tip);
        p.QuadTo(g.centre + (waist - g.centre) * 0.7f, next);
    }
    g.outline = p.Close();
    g.ring = Subdivided(Path::RegularPoints(g.centre, 50, 4, kPi / 4), g.centre, -20);
    g.tiers = {0.4f};
    return g;
}

Gem GemFor(int colour) {
    switch (colour) {
        // clang-format off
        case 0: return HeartGem();
        case 1: return SquareGem();
        case 2: return DropGem();
        case 3: return HexagonGem();
        case 4: return TriangleGem();
        case 5: return RhombusGem();
        default: return TwinkleGem();
            // clang-format on
    }
}

// Colour of a face turned by `facing` (-1 away from the light, 1 towards it).
Color Lit(const Palette& p, float facing) {
    return facing >= 0 ? Mix(p.base, p.light, facing * 0.8f) : Mix(p.base, p.dark, -facing * 0.7f);
}

float Facing(Vec2 a, Vec2 b, Vec2 centre) {
    Vec2 m = Lerp(a, b, 0.5f);
    Vec2 d = Normalized(b - a);
    Vec2 n{d.y, -d.x};
    if ((m.x - centre.x) * n.x + (m.y - centre.y) * n.y < 0) n = n * -1.0f;
    return n.x * kLight.x + n.y * kLight.y;
}

// One band of facets between two rings of corresponding points.
void PaintFacetBand(Canvas& cv, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner,
                    Vec2 centre, const Palette& pal, float depth) {
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        float f = Facing(outer[i], outer[j], centre);
        Color c = Lit(pal, f * depth);
        Vec2 mo = Lerp(outer[i], outer[j], 0.5f), mi = Lerp(inner[i], inner[j], 0.5f);
        Path quad = Path::Polygon({outer[i], outer[j], inner[j], inner[i]});
        cv.Fill(quad, Paint::Linear(mo, mi, {{0, Darker(c, 0.12f)}, {1, Lighter(c, 0.12f)}}));
    }
}

void PaintFacetLines(Canvas& cv, const std::vector<std::vector<Vec2>>& rings) {
    Paint line = Paint::Solid(Color{1, 1, 1, 0.28f});
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (size_t i = 0; i < rings[r].size(); ++i) {
            Path p;
            p.MoveTo(rings[r][i]).LineTo(rings[r + 1][i]);
            cv.Stroke(p, 0.9f, line, Blend::Screen, 1.0f, false);
        }
    for (size_t r = 1; r < rings.size(); ++r)
        cv.Stroke(Path::Polygon(rings[r]), 0.9f, line, Blend::Screen);
}

void PaintSparkle(Canvas& cv, Vec2 c, float r, float alpha = 1.0f) {
    PaintGlow(cv, c, r * 1.3f, Color{1, 1, 1, 0.55f * alpha}, Blend::Screen);
    auto pts = Path::StarPoints(c, r, r * 0.2f, 4);
    cv.Fill(Path::Polygon(pts), Paint::Solid(Color{1, 1, 1, 0.95f * alpha}));
}

// The gem itself, centred in a 96 x 96 canvas.
void PaintGemBody(Canvas& cv, const Gem& g, const Palette& pal) {
    cv.Shadow(g.outline, {0, 0, 0, 0.42f}, 2.2f, {0, 2.5f});
    float x0, y0, x1, y1;
    g.outline.Bounds(x0, y0, x1, y1);
    cv.Fill(g.outline,
            Paint::Linear({x0, y0}, {x1, y1}, {{0, pal.light}, {0.5f, pal.base}, {1, pal.dark}}));
    cv.PushClip(g.outline);
    std::vector<std::vector<Vec2>> rings = {g.ring};
    // the table leans slightly towards the light, which reads as depth
    for (float k : g.tiers) rings.push_back(Scaled(g.ring, g.centre, k, {-1.0f, -1.5f}));
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        PaintFacetBand(cv, rings[r], rings[r + 1], g.centre, pal, r == 0 ? 1.0f : 0.6f);
    const auto& table = rings.back();
    float tx0, ty0, tx1, ty1;
    Path tablePath = Path::Polygon(table);
    tablePath.Bounds(tx0, ty0, tx1, ty1);
    cv.Fill(tablePath, Paint::Linear({tx0, ty0}, {tx1, ty1},
                                     {{0, Mix(pal.base, pal.light, 0.75f)},
                                      {0.55f, Mix(pal.base, pal.light, 0.2f)},
                                      {1, Mix(pal.base, pal.dark, 0.2f)}}));
    // light caught inside the stone, low on the far side from the light
    Vec2 inner = g.centre + Vec2{7, 9};
    cv.Fill(
        Path::Circle(inner, 20),
        Paint::Radial(inner, 20, {{0, WithAlpha(pal.light, 0.45f)}, {1, WithAlpha(pal.light, 0)}}),
        Blend::Screen);
    PaintFacetLines(cv, rings);
    // rim light on the side away from the light
    cv.Stroke(g.outline, 5.0f,
              Paint::Linear({x0, y0}, {x1, y1},
                            {{0.45f, WithAlpha(pal.light, 0)}, {1, WithAlpha(pal.light, 0.75f)}}),
              Blend::Screen);
    // glossy reflection of a window, top left
    Vec2 gc = g.centre + Vec2{-13, -17};
    Path gloss = Path::Ellipse(gc, 19, 10).Transformed(Affine::RotateAbout(gc, -0.6f));
    cv.Fill(gloss, Paint::Radial(gc, 19, 10, {{0, Color{1, 1, 1, 0.7f}}, {1, Color{1, 1, 1, 0}}}));
    cv.PopClip();
    cv.Stroke(g.outline, 2.0f, Paint::Solid(WithAlpha(pal.dark, 0.9f)));
    PaintSparkle(cv, g.centre + Vec2{-16, -19}, 7.5f);
}

void PaintBomb(Canvas& cv) {
    Vec2 c{48, 53};
    const float r = 17;
    cv.Shadow(Path::Circle(c, r), {0, 0, 0, 0.5f}, 2.5f, {1, 2});
    cv.Fill(Path::Circle(c, r),
            Paint::Radial(c + Vec2{-6, -7}, 26,
                          {{0, Hex(0x6C6F86)}, {0.55f, Hex(0x25263A)}, {1, Hex(0x0B0B14)}}));
    cv.Stroke(Path::Circle(c, r), 1.6f, Paint::Solid(Hex(0x05050A)));
    Vec2 hc = c + Vec2{-6, -7};
    cv.Fill(Path::Ellipse(hc, 6, 4).Transformed(Affine::RotateAbout(hc, -0.7f)),
            Paint::Radial(hc, 6, 4, {{0, Color{1, 1, 1, 0.85f}}, {1, Color{1, 1, 1, 0}}}));
    // the cap the fuse comes out of
    Path cap = Path::RoundRect(c.x - 6, c.y - r - 5, 12, 8, 2);
    cv.Fill(cap, Paint::Linear({0, c.y - r - 5}, {0, c.y - r + 3},
                               {{0, Hex(0xB9BCD0)}, {1, Hex(0x4A4C60)}}));
    cv.Stroke(cap, 1.2f, Paint::Solid(Hex(0x141420)));
    Path fuse;
    fuse.MoveTo({c.x, c.y - r - 5})
        .CubicTo({c.x + 1, c.y - r - 14}, {c.x + 10, c.y - r - 10}, {c.x + 13, c.y - r - 17});
    cv.Stroke(fuse, 4.2f, Paint::Solid(Hex(0x3A2410)), Blend::Normal, 1.0f, false);
    cv.Stroke(fuse, 2.4f, Paint::Solid(Hex(0xE0B070)), Blend::Normal, 1.0f, false);
    Vec2 spark{c.x + 13, c.y - r - 17};
    PaintGlow(cv, spark, 13, Color{1.0f, 0.6f, 0.1f, 0.9f});
    cv.Fill(
        Path::Polygon(Path::StarPoints(spark, 8, 2.5f, 8, 0.2f)),
        Paint::Radial(spark, 8, {{0, Hex(0xFFFFFF)}, {0.5f, Hex(0xFFF2A0)}, {1, Hex(0xFF9A20)}}));
}

// A lightning across the jewel from left to right with an arrow head at each end;
// `turn` rotates it upright for the column variant.
void PaintLightning(Canvas& cv, const Palette& pal, const Affine& turn) {
    std::vector<Vec2> bolt = {{9, 46},  {30, 42}, {40, 47}, {56, 38}, {66, 44}, {87, 41},
                              {87, 49}, {67, 53}, {57, 47}, {41, 56}, {31, 51}, {9, 54}};
    Path bolt1 = Path::RoundPolygon(bolt, 1.5f).Transformed(turn);
    Path headL = Path::RoundPolygon({{2, 50}, {16, 38}, {16, 62}}, 2).Transformed(turn);
    Path headR = Path::RoundPolygon({{94, 45}, {80, 33}, {80, 57}}, 2).Transformed(turn);
    Path all = bolt1;
    all.Add(headL).Add(headR);
    cv.Shadow(all, Color{1, 1, 1, 0.9f}, 3.0f, {0, 0}, Blend::Screen);
    cv.Shadow(all, WithAlpha(pal.dark, 0.6f), 1.2f, {0, 1.5f});
    Vec2 a = turn({48, 36}), b = turn({48, 60});
    Paint hot =
        Paint::Linear(a, b, {{0, Hex(0xFFFFFF)}, {0.45f, Hex(0xFFF06A)}, {1, Hex(0xFF9A10)}});
    cv.Fill(all, hot);
    cv.Stroke(all, 1.8f, Paint::Solid(WithAlpha(Darker(pal.dark, 0.4f), 0.9f)));
}

void PaintJewelCanvas(Canvas& cv, int colour) {
    PaintGemBody(cv, GemFor(colour), kPalettes[colour]);
}

}  // namespace

Color JewelColour(int colour) {
    return kPalettes[std::clamp(colour, 0, 6)].base;
}

void PaintJewelSet(int colour, PictureList& out) {
    Canvas plain(kSize, kSize);
    PaintJewelCanvas(plain, colour);
    Canvas bomb = plain, row = plain, column = plain;
    PaintBomb(bomb);
    PaintLightning(row, kPalettes[colour], Affine{});
    PaintLightning(column, kPalettes[colour], Affine::RotateAbout({48, 48}, kPi / 2));
    out.push_back(plain.ToPicture(std::string(names::kJewel[colour]), kPpu));
    out.push_back(bomb.ToPicture(std::string(names::kJewelBomb[colour]), kPpu));
    out.push_back(row.ToPicture(std::string(names::kJewelRow[colour]), kPpu));
    out.push_back(column.ToPicture(std::string(names::kJewelColumn[colour]), kPpu));
}

void PaintMagicJewel(PictureList& out) {
    Canvas cv(kSize, kSize);
    Vec2 c{48, 48};
    const float r = 31;
    Path orb = Path::Circle(c, r);
    // eight rays of light around the orb give it an outline of its own
    Path rays = Path::RoundPolygon(Path::StarPoints(c, 48, 27, 8, kPi / 8), 1.5f);
    PaintGlow(cv, c, 48, Color{1, 1, 1, 0.45f});
    cv.Shadow(rays, {0, 0, 0, 0.35f}, 2.2f, {0, 2.5f});
    cv.Fill(rays, Paint::Radial(
                      c, 47, {{0.6f, Hex(0xFFFFFF)}, {0.85f, Hex(0xFFF2B0)}, {1, Hex(0xFFC84A)}}));
    cv.Stroke(rays, 1.6f, Paint::Solid(Hex(0xB87A10)));
    cv.Shadow(orb, {0.2f, 0, 0.3f, 0.5f}, 2.0f, {0, 1.5f});
    cv.Fill(orb, Paint::Conic(c, -kPi / 2,
                              {{0, Hex(0xFF3B5C)},
                               {0.16f, Hex(0xFF9A1F)},
                               {0.32f, Hex(0xFFE53B)},
                               {0.48f, Hex(0x39E06A)},
                               {0.64f, Hex(0x2FC8FF)},
                               {0.8f, Hex(0x5C6BFF)},
                               {0.92f, Hex(0xC04DFF)},
                               {1, Hex(0xFF3B5C)}}));
    cv.PushClip(orb);
    // facets as light and shade over the rainbow
    auto ring = Path::RegularPoints(c, r * 1.1f, 12, kPi / 12);
    auto table = Scaled(ring, c, 0.5f, {-1, -1.5f});
    for (size_t i = 0; i < ring.size(); ++i) {
        size_t j = (i + 1) % ring.size();
        float f = Facing(ring[i], ring[j], c);
        Color shade = f >= 0 ? Color{1, 1, 1, 0.38f * f} : Color{0.1f, 0, 0.25f, -0.45f * f};
        cv.Fill(Path::Polygon({ring[i], ring[j], table[j], table[i]}), Paint::Solid(shade));
    }
    cv.Fill(Path::Polygon(table),
            Paint::Radial(c + Vec2{-5, -6}, 22,
                          {{0, Color{1, 1, 1, 0.9f}}, {1, Color{1, 1, 1, 0.2f}}}));
    PaintFacetLines(cv, {ring, table});
    Vec2 gc = c + Vec2{-12, -15};
    cv.Fill(Path::Ellipse(gc, 15, 7.5f).Transformed(Affine::RotateAbout(gc, -0.6f)),
            Paint::Radial(gc, 15, 7.5f, {{0, Color{1, 1, 1, 0.75f}}, {1, Color{1, 1, 1, 0}}}));
    cv.PopClip();
    cv.Stroke(orb, 2.0f, Paint::Solid(Hex(0x3A1466)));
    // a bright star in the heart of the orb
    PaintGlow(cv, c, 16, Color{1, 1, 1, 0.8f});
    cv.Fill(Path::Polygon(Path::StarPoints(c, 12, 3.5f, 4, kPi / 4)),
            Paint::Solid(Color{1, 1, 1, 0.9f}));
    cv.Fill(Path::Polygon(Path::StarPoints(c, 17, 4, 4)), Paint::Solid(Color{1, 1, 1, 1}));
    PaintSparkle(cv, c + Vec2{-15, -17}, 6);
    out.push_back(cv.ToPicture(std::string(names::kJewelMagic), kPpu));
}

void PaintCollectibleStar(PictureList& out) {
    Canvas cv(kSize, kSize);
    Vec2 c{48, 50};
    Palette gold{Hex(0xFFC21A), Hex(0xFFF8C0), Hex(0xC25E00)};
    auto pts = Path::StarPoints(c, 45, 21, 5);
    Path star = Path::RoundPolygon(pts, 4);
    PaintGlow(cv, c, 48, Color{1.0f, 0.9f, 0.4f, 0.6f});
    cv.Shadow(star, {0.3f, 0.1f, 0, 0.45f}, 2.2f, {0, 2.5f});
    cv.Fill(star, Paint::Solid(gold.base));
    cv.PushClip(star);
    // each point has a lit and a shaded half, split along its ridge
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 m = Lerp(a, b, 0.5f);
        Vec2 d = Normalized(m - c);
        float f = d.x * kLight.x + d.y * kLight.y;
        Color col = Lit(gold, f);
        Vec2 far = c + (a - c) * 1.2f, far2 = c + (b - c) * 1.2f;
        cv.Fill(Path::Polygon({c, far, far2}),
                Paint::Linear(m, c, {{0, Darker(col, 0.08f)}, {1, Lighter(col, 0.25f)}}));
    }
    for (size_t i = 0; i < pts.size(); i += 2) {
        Path ridge;
        ridge.MoveTo(c).LineTo(pts[i]);
        cv.Stroke(ridge, 1.0f, Paint::Solid(Color{1, 1, 0.9f, 0.45f}), Blend::Screen, 1.0f, false);
    }
    Vec2 gc = c + Vec2{-12, -14};
    cv.Fill(Path::Ellipse(gc, 16, 8).Transformed(Affine::RotateAbout(gc, -0.6f)),
            Paint::Radial(gc, 16, 8, {{0, Color{1, 1, 1, 0.75f}}, {1, Color{1, 1, 1, 0}}}));
    cv.PopClip();
    cv.Stroke(star, 2.4f, Paint::Solid(Hex(0x9A4200)));
    PaintSparkle(cv, c + Vec2{-14, -16}, 7);
    PaintSparkle(cv, c + Vec2{24, 18}, 4, 0.8f);
    out.push_back(cv.ToPicture(std::string(names::kJewelStar), kPpu));
}

void PaintClockMark(PictureList& out) {
    Canvas cv(kSize, kSize);
    Vec2 c{69, 69};
    const float r = 19;
    Path face = Path::Circle(c, r);
    cv.Shadow(face, {0, 0, 0, 0.5f}, 2.0f, {0, 2});
    // two little bells on top make it read as a clock even when small
    for (float side : {-1.0f, 1.0f}) {
        Vec2 b = c + Vec2{side * 12, -15};
        Path bell = Path::Circle(b, 6);
        cv.Fill(bell, Paint::Radial(b + Vec2{-2, -2}, 8, {{0, Hex(0xFFE9A0)}, {1, Hex(0xE08A00)}}));
        cv.Stroke(bell, 1.2f, Paint::Solid(Hex(0x6A3A00)));
    }
    cv.Fill(face, Paint::Radial(c + Vec2{-4, -5}, r * 1.3f,
                                {{0, Hex(0xFFFFFF)}, {0.7f, Hex(0xEAF2FF)}, {1, Hex(0xB8CCEC)}}));
    cv.Fill(Path::Ring(c, r, r - 4), Paint::Linear(c - Vec2{r, r}, c + Vec2{r, r},
                                                   {{0, Hex(0x7EC8FF)}, {1, Hex(0x1546B8)}}));
    cv.Stroke(face, 1.5f, Paint::Solid(Hex(0x0B2466)));
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * i / 12;
        float len = (i % 3 == 0) ? 4.0f : 2.0f;
        Vec2 d{std::sin(a), -std::cos(a)};
        Path tick;
        tick.MoveTo(c + d * (r - 5)).LineTo(c + d * (r - 5 - len));
        cv.Stroke(tick, i % 3 == 0 ? 1.8f : 1.1f, Paint::Solid(Hex(0x23345A)), Blend::Normal, 1.0f,
                  false);
    }
    Path hands;
    hands.MoveTo(c + Vec2{-6.5f, -4.5f}).LineTo(c).LineTo(c + Vec2{0, -11});
    cv.Stroke(hands, 2.4f, Paint::Solid(Hex(0x1A2440)), Blend::Normal, 1.0f, false);
    cv.Fill(Path::Circle(c, 2.4f), Paint::Solid(Hex(0xE8213B)));
    Vec2 gc = c + Vec2{-6, -8};
    cv.Fill(Path::Ellipse(gc, 9, 4).Transformed(Affine::RotateAbout(gc, -0.6f)),
            Paint::Solid(Color{1, 1, 1, 0.55f}));
    out.push_back(cv.ToPicture(std::string(names::kClockMark), kPpu));
}

}  // namespace velmora::art
