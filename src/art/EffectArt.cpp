// Effects: what flies and flashes when jewels break and specials fire. They are
// mostly light, so they are painted bright and soft and look right added on top.
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPpu = 96.0f;

// The names are string views, which do not convert to std::string on their own, so this makes the
// owned copy handed to ToPicture.
std::string S(std::string_view v) {
    return std::string(v);
}

// A faceted shard: a thin triangle lit on one half.
void PaintShard(Canvas& cv, Vec2 c, float len, float width, float angle, Color col) {
    // The shard is laid out along the x axis around c and then turned. The tip lies 0.6 of len
    // ahead and the back 0.4 behind, so a len of 20 gives 12 + 8 px. The side corners sit at
    // slightly different places along the length, which keeps the halves from mirroring each
    // other.
    Affine m = Affine::RotateAbout(c, angle);
    Vec2 tip = m(c + Vec2{len * 0.6f, 0}), back = m(c + Vec2{-len * 0.4f, 0});
    Vec2 l = m(c + Vec2{-len * 0.1f, -width * 0.5f}), r = m(c + Vec2{len * 0.05f, width * 0.5f});
    Path whole = Path::Polygon({tip, l, back, r});
    cv.Shadow(whole, {0, 0, 0, 0.3f}, 1.0f, {0, 1});
    // Both halves share the edge from tip to back, so together they fill the outline exactly and
    // that edge reads as the ridge. The outline is stroked last to cover their outer edges.
    cv.Fill(Path::Polygon({tip, l, back}), Paint::Solid(Lighter(col, 0.45f)));
    cv.Fill(Path::Polygon({tip, back, r}), Paint::Solid(Darker(col, 0.15f)));
    cv.Stroke(whole, 0.9f, Paint::Solid(WithAlpha(Darker(col, 0.5f), 0.8f)));
}

// Paints the glow first and the four-pointed star over it. `alpha` scales both, so a fainter spark
// keeps the balance between star and halo.
void PaintStarSpark(Canvas& cv, Vec2 c, float r, Color glow, float alpha = 1) {
    PaintGlow(cv, c, r * 1.8f, WithAlpha(glow, 0.7f * alpha));
    cv.Fill(Path::Polygon(Path::StarPoints(c, r, r * 0.22f, 4)),
            Paint::Radial(c, r, {{0, Color{1, 1, 1, alpha}}, {1, WithAlpha(glow, alpha)}}));
}

// `colour` picks both the base colour and the picture's name. JewelColour clamps it, but the name
// lookup does not, so it must be a valid index into kFxCrash.
Picture Crash(int colour) {
    Canvas cv(128, 128);
    Vec2 c{64, 64};
    Color col = JewelColour(colour);
    PaintGlow(cv, c, 40, WithAlpha(Lighter(col, 0.5f), 0.65f));
    Dice dice(101 + colour);
    for (int i = 0; i < 11; ++i) {
        // Eleven even steps of about 33 degrees, each shifted by up to 0.3 of a step. Neighbours
        // therefore stay at least 0.4 of a step, about 13 degrees, apart and the shards never
        // bunch up on one side.
        float a = 2 * kPi * (i + dice.Range(-0.3f, 0.3f)) / 11;
        float d = dice.Range(26, 48);
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
        // The direction from the centre is also the shard's angle, so the tips point outwards.
        PaintShard(cv, p, dice.Range(12, 20), dice.Range(6, 10), a, col);
    }
    for (int i = 0; i < 6; ++i) {
        float a = dice.Range(0, 2 * kPi), d = dice.Range(10, 52);
        PaintStarSpark(cv, c + Vec2{std::cos(a), std::sin(a)} * d, dice.Range(3, 6),
                       Lighter(col, 0.5f));
    }
    return cv.ToPicture(S(names::kFxCrash[colour]), kPpu);
}

Picture Burst() {
    Canvas cv(128, 128);
    Vec2 c{64, 64};
    // The stops are fractions of the 60 px radius. 0.5 is 30 px, the ring's inner edge, and 1 is
    // its outer edge; both are transparent, so the band has no hard border. It is brightest at
    // 0.78, about 47 px out.
    cv.Fill(Path::Ring(c, 60, 30), Paint::Radial(c, 60,
                                                 {{0.5f, Color{1, 1, 1, 0}},
                                                  {0.78f, Color{1, 1, 0.92f, 0.95f}},
                                                  {0.86f, Color{1, 1, 1, 0.7f}},
                                                  {1, Color{1, 1, 1, 0}}}));
    // Even rays are long and wide, odd ones short and narrow. `n` is `d` turned by a quarter, so
    // `w` is half the ray's width at its base.
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * i / 12;
        Vec2 d{std::cos(a), std::sin(a)};
        Vec2 n{-d.y, d.x};
        float w = (i % 2) ? 2.5f : 4.0f;
        Path ray = Path::Polygon(
            {c + d * 14 + n * w, c + d * ((i % 2) ? 46.0f : 58.0f), c + d * 14 - n * w});
        cv.Fill(ray,
                Paint::Radial(c, 58, {{0, Color{1, 1, 1, 0.9f}}, {1, Color{1, 0.95f, 0.7f, 0}}}),
                Blend::Screen);
    }
    // Goes on after the rays, because its 26 px radius covers their blunt inner ends, which start
    // 14 px from the centre.
    PaintGlow(cv, c, 26, Color{1, 1, 1, 0.9f});
    return cv.ToPicture(S(names::kFxBurst), kPpu);
}

Picture ParticleStar() {
    Canvas cv(32, 32);
    PaintStarSpark(cv, {16, 16}, 14, Hex(0xFFE27A));
    return cv.ToPicture(S(names::kFxParticleStar), kPpu);
}

// A jagged line from a to b, jittered across its direction.
std::vector<Vec2> Zigzag(Vec2 a, Vec2 b, int steps, float amp, Dice& dice) {
    std::vector<Vec2> pts;
    // `n` has length 1, so `amp` is the largest sideways shift in pixels, however long the line
    // is.
    Vec2 d = b - a, n = Normalized({-d.y, d.x});
    // Gives steps + 1 points, so 9 steps make 10. `steps` must be at least 1 because `t` divides
    // by it.
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps;
        // The two ends get no jitter, so the line starts exactly at a and stops exactly at b. Bolt
        // relies on this to bring its tails together in the head.
        float j = (i == 0 || i == steps) ? 0 : dice.Range(-amp, amp);
        pts.push_back(a + d * t + n * j);
    }
    return pts;
}

// Needs at least one point, since pts[0] is read unchecked. The path is left open, and Bolt
// strokes it as open too.
Path Polyline(const std::vector<Vec2>& pts) {
    Path p;
    p.MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) p.LineTo(pts[i]);
    return p;
}

Picture Bolt() {
    Canvas cv(128, 48);
    Dice dice(7);
    Vec2 head{106, 24};
    // Three tails start at slightly different heights on the left and meet in the head. Each gets
    // a blurred halo first and its bright line on top; the first line is thicker and reads as the
    // main one.
    for (int k = 0; k < 3; ++k) {
        Path tail = Polyline(Zigzag({6, 24 + dice.Range(-6, 6)}, head, 9, 7, dice));
        Mask glow = cv.CoverStroke(tail, 7.0f, false, 8);
        Canvas::Blur(glow, 3.0f);
        cv.FillMask(
            glow,
            Paint::Linear({0, 0}, {128, 0}, {{0, Hex(0x40A0FF, 0)}, {1, Hex(0x7AD0FF, 0.9f)}}),
            Blend::Screen);
        // The gradient spans the whole canvas and not the single tail, so all three fade out at
        // the same rate towards the left.
        cv.Stroke(
            tail, k == 0 ? 2.6f : 1.4f,
            Paint::Linear(
                {0, 0}, {128, 0},
                {{0, Color{1, 1, 1, 0}}, {0.4f, Color{1, 1, 1, 0.9f}}, {1, Color{1, 1, 1, 1}}}),
            Blend::Normal, 1.0f, false);
    }
    PaintGlow(cv, head, 20, Hex(0x9FE0FF, 0.95f));
    PaintGlow(cv, head, 10, Color{1, 1, 1, 1});
    cv.Fill(Path::Polygon(Path::StarPoints(head, 13, 3, 4, 0.3f)), Paint::Solid(Color{1, 1, 1, 1}));
    // The two fractions are the head's place on the canvas: x is 106 / 128 and y is 24 / 48 = 0.5.
    // If `head` or the canvas size changes, these must change with it.
    return cv.ToPicture(S(names::kFxBolt), kPpu, 106.0f / 128.0f, 0.5f);
}

Picture Arrow() {
    Canvas cv(192, 48);
    // The beam is symmetric about y = 24. Its shaft widens from 6 px at the tail to 14 px at x =
    // 150, where the head flares to 30 px and runs to the tip at 186.
    Path beam =
        Path::Polygon({{4, 21}, {150, 17}, {150, 9}, {186, 24}, {150, 39}, {150, 31}, {4, 27}});
    // The halo is a blurred copy of the beam's own coverage and is painted before the beam, so
    // that it shows mainly around the edges.
    Mask glow = cv.Cover(beam, 10);
    Canvas::Blur(glow, 5.0f);
    cv.FillMask(glow,
                Paint::Linear({0, 0}, {192, 0}, {{0, Hex(0xFF8A1A, 0)}, {1, Hex(0xFFB030, 0.95f)}}),
                Blend::Screen);
    cv.Fill(beam, Paint::Linear(
                      {0, 0}, {192, 0},
                      {{0, Hex(0xFFF2B0, 0)}, {0.5f, Hex(0xFFF2B0, 0.9f)}, {1, Hex(0xFFFFFF)}}));
    Path core = Path::Polygon({{30, 23}, {160, 21.5f}, {174, 24}, {160, 26.5f}, {30, 25}});
    cv.Fill(core, Paint::Solid(Color{1, 1, 1, 1}));
    for (int i = 0; i < 6; ++i) {
        float x = 40 + i * 22.0f;
        // The sparks run from x = 40 to 150, alternately below and above the beam. The 8 px offset
        // keeps their centres just outside the shaft, whose half-height grows from 3 to 7 px.
        PaintStarSpark(cv, {x, 24.0f + ((i % 2) ? -8.0f : 8.0f)}, 3.5f, Hex(0xFFD060), 0.8f);
    }
    return cv.ToPicture(S(names::kFxArrow), kPpu);
}

Picture Boom() {
    Canvas cv(192, 192);
    Vec2 c{96, 96};
    Dice dice(31);
    // smoke first, then fire, then the white-hot core
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * i / 12 + dice.Range(-0.2f, 0.2f);
        // The farthest puff reaches 64 + 24 = 88 px from the centre, inside the 96 px half-width
        // of the canvas. Larger ranges could cut the smoke off at the border.
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * dice.Range(52, 64);
        float r = dice.Range(16, 24);
        cv.Fill(Path::Circle(p, r),
                Paint::Radial(p, r, {{0, Hex(0x6A4A5A, 0.55f)}, {1, Hex(0x3A2A3A, 0)}}));
    }
    std::vector<Vec2> flame;
    for (int i = 0; i < 28; ++i) {
        float a = 2 * kPi * i / 28;
        // Even points are flame tips and odd ones the notches between them. The two ranges do not
        // overlap, so the 28 points always make 14 clear tongues.
        float r = (i % 2) ? dice.Range(48, 60) : dice.Range(68, 86);
        flame.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    Path fire = Path::RoundPolygon(flame, 6);
    // A shadow used as light: with no offset and a Screen blend, the orange spreads evenly around
    // the fire.
    cv.Shadow(fire, Hex(0xFF6A00, 0.8f), 6.0f, {0, 0}, Blend::Screen);
    cv.Fill(fire, Paint::Radial(c, 86,
                                {{0, Hex(0xFFFFFF)},
                                 {0.25f, Hex(0xFFF3A0)},
                                 {0.5f, Hex(0xFFB020)},
                                 {0.8f, Hex(0xFF5A10)},
                                 {1, Hex(0xD02800)}}));
    std::vector<Vec2> inner;
    for (int i = 0; i < 18; ++i) {
        // The small turn keeps the inner tongues from starting on the same angle as the outer
        // ones. The inner tips end at 46 px at most and the outer notches begin at 48, so the core
        // stays within the fire.
        float a = 2 * kPi * i / 18 + 0.1f;
        float r = (i % 2) ? dice.Range(26, 32) : dice.Range(38, 46);
        inner.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    cv.Fill(Path::RoundPolygon(inner, 5),
            Paint::Radial(
                c, 46,
                {{0, Color{1, 1, 1, 1}}, {0.6f, Hex(0xFFF6C0, 0.9f)}, {1, Hex(0xFFD050, 0.3f)}}));
    for (int i = 0; i < 14; ++i) {
        float a = dice.Range(0, 2 * kPi), d = dice.Range(60, 90);
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * d;
        PaintGlow(cv, p, dice.Range(4, 7), Hex(0xFFD060, 0.9f));
        cv.Fill(Path::Circle(p, 1.6f), Paint::Solid(Hex(0xFFFFE0)));
    }
    return cv.ToPicture(S(names::kFxBoom), kPpu);
}

Picture SpecialGlow() {
    Canvas cv(128, 128);
    Vec2 c{64, 64};
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the rays by 22.5 degrees, half of their 45 degree spacing,
        // so none points straight up or sideways.
        float a = 2 * kPi * i / 8 + kPi / 8;
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        cv.Fill(
            Path::Polygon({c + n * 7, c + d * 62, c - n * 7}),
            Paint::Radial(c, 62, {{0.3f, Color{1, 1, 0.85f, 0.55f}}, {1, Color{1, 1, 0.85f, 0}}}),
            Blend::Screen);
    }
    cv.Fill(Path::Circle(c, 62),
            Paint::Radial(c, 62,
                          {{0.45f, Color{1, 0.95f, 0.7f, 0.75f}},
                           {0.7f, Color{1, 0.9f, 0.5f, 0.3f}},
                           {1, Color{1, 0.9f, 0.5f, 0}}}),
            Blend::Screen);
    return cv.ToPicture(S(names::kFxSpecialGlow), kPpu);
}

Picture StarGlow() {
    Canvas cv(192, 192);
    Vec2 c{96, 96};
    for (int i = 0; i < 16; ++i) {
        float a = 2 * kPi * i / 16;
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        float len = (i % 2) ? 78.0f : 94.0f;
        // These rays widen outwards, from 6 px across at the centre to 28 px at `len`. The
        // gradient reaches zero alpha at `len`, so the broad outer end shows no edge.
        cv.Fill(Path::Polygon({c + n * 3, c + d * len + n * 14, c + d * len - n * 14, c - n * 3}),
                Paint::Radial(c, len, {{0.2f, Hex(0xFFE066, 0.7f)}, {1, Hex(0xFFB000, 0)}}),
                Blend::Screen);
    }
    PaintGlow(cv, c, 60, Hex(0xFFF3B0, 0.8f));
    return cv.ToPicture(S(names::kFxStarGlow), kPpu);
}

Picture RedGlass() {
    const int w = 480, h = 800;
    Canvas cv(w, h);
    // The ellipse has radii of about 374 and 528 px, larger than half the canvas. The middle of a
    // side edge lies at 240 / 374 = 0.64, barely tinted, the middle of the top at 400 / 528 =
    // 0.76, and a corner at about 0.99, close to the full 0.65 alpha. The centre stays clear up to
    // 0.55.
    cv.Fill(Path::Rect(0, 0, w, h), Paint::Radial({w / 2.0f, h / 2.0f}, w * 0.78f, h * 0.66f,
                                                  {{0.55f, Hex(0xFF1020, 0)},
                                                   {0.85f, Hex(0xFF1020, 0.35f)},
                                                   {1, Hex(0xC00010, 0.65f)}}));
    return cv.ToPicture(S(names::kFxRedGlass), kPpu);
}

Path IceShardPath(Vec2 c, float s, float angle, Dice& dice) {
    std::vector<Vec2> pts;
    int n = 4 + static_cast<int>(dice.Unit() * 2);
    for (int i = 0; i < n; ++i) {
        // The jitter is in radians here, not in steps. Even with five corners, 1.26 apart, 0.3
        // either way cannot swap neighbours, so the outline does not cross itself.
        float a = 2 * kPi * i / n + dice.Range(-0.3f, 0.3f);
        // Corner 0 gets the full size and the others at most 0.7 of it, so the shard has one long
        // point lying close to `angle`.
        float r = s * ((i == 0) ? 1.0f : dice.Range(0.35f, 0.7f));
        pts.push_back(c + Vec2{std::cos(a + angle), std::sin(a + angle)} * r);
    }
    return Path::Polygon(pts);
}

void PaintIceShard(Canvas& cv, const Path& p) {
    float x0, y0, x1, y1;
    p.Bounds(x0, y0, x1, y1);
    cv.Shadow(p, {0, 0.1f, 0.2f, 0.3f}, 1.0f, {0, 1});
    // The gradient runs between the corners of the shard's own bounds, so small and large shards
    // alike go through all the tints.
    cv.Fill(p, Paint::Linear({x0, y0}, {x1, y1},
                             {{0, Hex(0xFFFFFF, 0.95f)},
                              {0.5f, Hex(0xBDEBFF, 0.8f)},
                              {1, Hex(0x6CC2F0, 0.85f)}}));
    cv.Stroke(p, 1.0f, Paint::Solid(Hex(0xFFFFFF, 0.95f)));
}

void PaintLink(Canvas& cv, Vec2 c, float angle, float s) {
    Affine m = Affine::RotateAbout(c, angle);
    Path ring = Path::Ellipse(c, 8 * s, 4.6f * s).Transformed(m);
    Path hole = Path::Ellipse(c, 5.2f * s, 2.2f * s).Transformed(m);
    Path link = ring;
    // The hole is wound against the ring, which makes the fill leave it empty.
    link.Add(hole.Reverse());
    cv.Shadow(ring, {0, 0, 0, 0.4f}, 1.2f, {0, 1.5f});
    // The gradient is not turned with the link, so the light comes from above at any angle.
    cv.Fill(link, Paint::Linear(c - Vec2{0, 5 * s}, c + Vec2{0, 5 * s},
                                {{0, Hex(0xF2F4FA)}, {0.5f, Hex(0xA9B0C4)}, {1, Hex(0x596078)}}));
    cv.Stroke(link, 0.9f, Paint::Solid(Hex(0x2A2F40)));
}

}  // namespace

// Appends to `out` and leaves what is already in it; the crash pictures come in colour order.
void PaintCrashEffects(PictureList& out) {
    for (int c = 0; c < names::kColours; ++c) out.push_back(Crash(c));
    out.push_back(Burst());
    out.push_back(ParticleStar());
}

void PaintStrikeEffects(PictureList& out) {
    out.push_back(Bolt());
    out.push_back(Arrow());
    out.push_back(Boom());
    out.push_back(SpecialGlow());
    out.push_back(StarGlow());
    out.push_back(RedGlass());
}

void PaintBreakEffects(PictureList& out) {
    {
        // Each picture in this function has its own canvas, and those that need chance their own
        // Dice, so an extra draw in one does not alter the others.
        Canvas cv(128, 128);
        Dice dice(55);
        PaintGlow(cv, {64, 64}, 34, Hex(0xDFF6FF, 0.7f));
        for (int i = 0; i < 9; ++i) {
            float a = 2 * kPi * i / 9 + dice.Range(-0.25f, 0.25f);
            Vec2 p = Vec2{64, 64} + Vec2{std::cos(a), std::sin(a)} * dice.Range(22, 46);
            PaintIceShard(cv, IceShardPath(p, dice.Range(9, 15), a, dice));
        }
        for (int i = 0; i < 10; ++i) {
            // Values in braces are evaluated from left to right, so x is drawn before y.
            Vec2 p{dice.Range(14, 114), dice.Range(14, 114)};
            cv.Fill(Path::Circle(p, dice.Range(1, 2.2f)), Paint::Solid(Color{1, 1, 1, 0.9f}));
        }
        out.push_back(cv.ToPicture(S(names::kFxIceCrash), kPpu));
    }
    {
        Canvas cv(32, 32);
        Dice dice(3);
        PaintIceShard(cv, IceShardPath({16, 16}, 13, 0.4f, dice));
        out.push_back(cv.ToPicture(S(names::kFxIceShard), kPpu));
    }
    {
        Canvas cv(128, 128);
        Dice dice(77);
        for (int i = 0; i < 7; ++i) {
            float a = 2 * kPi * i / 7 + dice.Range(-0.3f, 0.3f);
            Vec2 p = Vec2{64, 64} + Vec2{std::cos(a), std::sin(a)} * dice.Range(30, 48);
            // Half a turn of range is enough, as a link looks the same after turning by pi.
            PaintLink(cv, p, dice.Range(0, kPi), 1.1f);
        }
        // the opened padlock in the middle, its shackle sprung to one side
        Vec2 c{64, 66};
        Path shackle;
        // A half circle, centred 6 px right of the lock's middle and tilted by a tenth of pi, or
        // 18 degrees.
        shackle.ArcTo(c + Vec2{6, -14}, 9, kPi * 1.1f, kPi * 2.1f);
        // The wide dark stroke under the narrower light one leaves a rim of (5 - 3) / 2 = 1 px on
        // each side.
        cv.Stroke(shackle, 5.0f, Paint::Solid(Hex(0x3A3F52)), Blend::Normal, 1.0f, false);
        cv.Stroke(shackle, 3.0f, Paint::Solid(Hex(0xC9CEDC)), Blend::Normal, 1.0f, false);
        Path body = Path::RoundRect(c.x - 14, c.y - 6, 28, 22, 5)
                        .Transformed(Affine::RotateAbout(c, 0.25f));
        cv.Shadow(body, {0, 0, 0, 0.5f}, 2.0f, {0, 2});
        cv.Fill(body,
                Paint::Linear({0, c.y - 6}, {0, c.y + 16},
                              {{0, Hex(0xFFE27A)}, {0.5f, Hex(0xF2A81C)}, {1, Hex(0xB56A00)}}));
        cv.Stroke(body, 1.6f, Paint::Solid(Hex(0x6A3A00)));
        for (int i = 0; i < 6; ++i) {
            float a = dice.Range(0, 2 * kPi);
            Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * dice.Range(20, 56);
            PaintStarSpark(cv, p, dice.Range(3, 5), Hex(0xFFE066));
        }
        out.push_back(cv.ToPicture(S(names::kFxLockCrash), kPpu));
    }
    {
        Canvas cv(32, 32);
        PaintLink(cv, {16, 16}, 0.6f, 1.3f);
        out.push_back(cv.ToPicture(S(names::kFxLockPiece), kPpu));
    }
}

}  // namespace velmora::art
