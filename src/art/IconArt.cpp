// Round icon buttons: a glossy coloured disc standing on its darker side, with a white
// symbol. Switched-off music and sound are grey with a red slash.
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPpu = 96.0f;
// The face has radius 33 and the side below it sits 4 px lower, so the disc spans y = 4 to 74 and
// leaves room under it for the shadow. The symbols use fixed coordinates around this point and do
// not follow if it moves.
constexpr Vec2 kC{40, 37};  // centre of the disc's face

// The left arrow is the right one mirrored across the 80 px canvas: the tip at x = 57 moves to 23.
Path Arrow(bool right) {
    std::vector<Vec2> pts = {{22, 33}, {38, 33}, {38, 23}, {57, 37}, {38, 51}, {38, 41}, {22, 41}};
    if (!right)
        for (auto& p : pts) p.x = 80 - p.x;
    return Path::RoundPolygon(pts, 2.5f);
}

// Heads, stems and beam overlap and go into one path, so they are filled as one shape and cast one
// shadow.
Path MusicNotes() {
    Path p;
    for (Vec2 h : {Vec2{30, 50}, Vec2{49, 46}})
        p.Add(Path::Ellipse(h, 6.5f, 4.8f).Transformed(Affine::RotateAbout(h, -0.35f)));
    p.Add(Path::Rect(34.2f, 24, 3.2f, 26));
    p.Add(Path::Rect(53.2f, 20, 3.2f, 26));
    p.Add(Path::Polygon({{34.2f, 24}, {56.4f, 18}, {56.4f, 25}, {34.2f, 31}}));
    return p;
}

Path Speaker() {
    return Path::RoundPolygon({{21, 31}, {29, 31}, {40, 22}, {40, 52}, {29, 43}, {21, 43}}, 2);
}

Path Cross(Vec2 c, float len, float w) {
    Path p;
    for (float a : {kPi / 4, -kPi / 4})
        p.Add(Path::RoundRect(c.x - len / 2, c.y - w / 2, len, w, w / 2)
                  .Transformed(Affine::RotateAbout(c, a)));
    return p;
}

// White symbol with a soft dark drop so it stands off the disc.
void PaintSymbol(Canvas& cv, const Mask& m) {
    // Blur changes the mask in place, so it works on a copy; the sharp original is still needed
    // for the symbol itself.
    Mask shadow = m;
    Canvas::Blur(shadow, 1.2f);
    cv.FillMask(shadow, Paint::Solid({0, 0, 0.1f, 0.35f}), Blend::Normal, 1.0f, 0, 2);
    // The gradient is tied to the canvas and not to the symbol's bounds, so symbols of different
    // heights share the same shading.
    cv.FillMask(m, Paint::Linear({0, 18}, {0, 56}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xE6E8F4)}}));
}

void PaintSymbol(Canvas& cv, const Path& p) {
    PaintSymbol(cv, cv.Cover(p, 4));
}

Mask StrokeMask(const Canvas& cv, const Path& p, float w, bool closed = false) {
    return cv.CoverStroke(p, w, closed, 4);
}

void Slash(Canvas& cv) {
    Path s;
    s.MoveTo({24, 21}).LineTo({56, 53});
    // The wider white line goes first and leaves a border of (8 - 4.5) / 2 = 1.75 px on each side
    // of the red one.
    cv.Stroke(s, 8.0f, Paint::Solid(Hex(0xFFFFFF)), Blend::Normal, 1.0f, false);
    cv.Stroke(s, 4.5f, Paint::Solid(Hex(0xF0283C)), Blend::Normal, 1.0f, false);
}

// Painted from back to front: shadow, side, face, inner ring. The side is the same circle 4 px
// lower, so only a crescent of it shows below the face.
void Disc(Canvas& cv, Color base) {
    Path side = Path::Circle(kC + Vec2{0, 4}, 33);
    cv.Shadow(side, {0, 0, 0, 0.4f}, 2.5f, {0, 2.5f});
    cv.Fill(side, Paint::Solid(Darker(base, 0.45f)));
    Path face = Path::Circle(kC, 33);
    PaintGlossy(cv, face,
                {Lighter(base, 0.35f), Darker(base, 0.12f), Lighter(base, 0.45f), 0.0f, 0.5f}, 0);
    cv.Stroke(Path::Circle(kC, 29.5f), 1.2f, Paint::Solid(Color{1, 1, 1, 0.25f}));
}

// A name that matches no branch draws nothing and leaves a bare disc.
void Symbol(Canvas& cv, std::string_view name) {
    namespace n = names;
    if (name == n::kButtonPause) {
        Path p = Path::RoundRect(28, 23, 9, 28, 3);
        p.Add(Path::RoundRect(43, 23, 9, 28, 3));
        PaintSymbol(cv, p);
    } else if (name == n::kButtonPlay) {
        PaintSymbol(cv, Path::RoundPolygon({{32, 21}, {57, 37}, {32, 53}}, 3.5f));
    } else if (name == n::kButtonNext) {
        Path p = Path::RoundPolygon({{25, 22}, {46, 37}, {25, 52}}, 3);
        p.Add(Path::RoundRect(48, 22, 7, 30, 2.5f));
        PaintSymbol(cv, p);
    } else if (name == n::kButtonHome) {
        Path p = Path::RoundPolygon({{40, 16}, {61, 36}, {19, 36}}, 2.5f);
        p.Add(Path::Rect(25, 33, 30, 22));
        // Wound the other way round, so the door is cut out of the house and the disc shows
        // through.
        p.Add(Path::RoundRect(36, 42, 8, 13, 2).Reverse());
        PaintSymbol(cv, p);
    } else if (name == n::kButtonRestart) {
        // The arc runs from -36 to 261 degrees, leaving a gap of 63. As y grows downwards, rising
        // angles go clockwise on screen, and it ends near the top, where `tan` points right.
        const float r = 13, a0 = -kPi * 0.2f, a1 = kPi * 1.45f;
        Path arc;
        arc.ArcTo(kC, r, a0, a1);
        Mask m = StrokeMask(cv, arc, 6.0f);
        // the head at the end of the turn, pointing the way it goes round
        Vec2 rad{std::cos(a1), std::sin(a1)}, tan{-std::sin(a1), std::cos(a1)};
        Vec2 e = kC + rad * r;
        Path head = Path::Polygon(
            {e + tan * 9.0f, e - tan * 2.0f + rad * 8.5f, e - tan * 2.0f - rad * 8.5f});
        // Head and arc are merged into one mask, so PaintSymbol gives them a single shadow. Taking
        // the larger coverage keeps overlapping pixels from exceeding full cover. The masks may
        // start at different places, so m's own x and y are first turned into canvas coordinates.
        Mask hm = cv.Cover(head, 4);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                float& v = m.cov[size_t(y) * m.w + x];
                v = std::max(v, hm.At(x + m.x0, y + m.y0));
            }
        PaintSymbol(cv, m);
    } else if (name == n::kButtonHint) {
        Path p = Path::Circle({40, 32}, 12.5f);
        p.Add(Path::RoundRect(34.5f, 40, 11, 9, 2));
        p.Add(Path::RoundRect(35, 50, 10, 4, 2));
        PaintSymbol(cv, p);
        // rays of light around the bulb
        for (int i = 0; i < 5; ++i) {
            // Five rays 0.62 radians apart, with i = 2 pointing straight up and the outer two
            // about 71 degrees to either side.
            float a = -kPi / 2 + (i - 2) * 0.62f;
            Vec2 d{std::cos(a), std::sin(a)};
            Path ray;
            ray.MoveTo(Vec2{40, 32} + d * 16.5f).LineTo(Vec2{40, 32} + d * 21.0f);
            cv.Stroke(ray, 2.6f, Paint::Solid(Hex(0xFFFFFF)), Blend::Normal, 1.0f, false);
        }
    } else if (name == n::kButtonMusicOn || name == n::kButtonMusicOff) {
        PaintSymbol(cv, MusicNotes());
        if (name == n::kButtonMusicOff) Slash(cv);
    } else if (name == n::kButtonSoundOn || name == n::kButtonSoundOff) {
        PaintSymbol(cv, Speaker());
        if (name == n::kButtonSoundOn) {
            // Both waves are arcs around the same point, opening to the right, so they stay evenly
            // spaced.
            Path w1, w2;
            w1.ArcTo({40, 37}, 8, -0.8f, 0.8f);
            w2.ArcTo({40, 37}, 15, -0.85f, 0.85f);
            PaintSymbol(cv, StrokeMask(cv, w1, 3.6f));
            PaintSymbol(cv, StrokeMask(cv, w2, 3.6f));
        } else {
            Slash(cv);
        }
    } else if (name == n::kButtonClose) {
        PaintSymbol(cv, Cross(kC, 34, 9));
    } else if (name == n::kButtonBack) {
        PaintSymbol(cv, Arrow(false));
    } else if (name == n::kButtonInfo) {
        Path p = Path::Circle({40, 24}, 4.5f);
        p.Add(Path::RoundRect(35.5f, 31, 9, 23, 3));
        PaintSymbol(cv, p);
    } else if (name == n::kButtonRate) {
        PaintSymbol(cv, StarShape({40, 38}, 19, 8.5f, 2.5f));
    } else if (name == n::kButtonMoreGames) {
        Path p;
        // i % 2 is the column and i / 2 the row. Tiles of 13 px set 16 px apart leave gaps of 3
        // px.
        for (int i = 0; i < 4; ++i)
            p.Add(Path::RoundRect(25 + (i % 2) * 16.0f, 22 + (i / 2) * 16.0f, 13, 13, 3.5f));
        PaintSymbol(cv, p);
    }
}

// Names without a case of their own share the last colour.
Color DiscColour(std::string_view name) {
    namespace n = names;
    if (name == n::kButtonPlay || name == n::kButtonNext) return Hex(0x2CC84E);
    if (name == n::kButtonHint) return Hex(0xFFAA10);
    if (name == n::kButtonRestart) return Hex(0xFF7A1A);
    if (name == n::kButtonHome || name == n::kButtonMoreGames) return Hex(0x8A4DFF);
    if (name == n::kButtonMusicOn || name == n::kButtonSoundOn) return Hex(0x17B8C8);
    if (name == n::kButtonMusicOff || name == n::kButtonSoundOff) return Hex(0x8C8AA6);
    if (name == n::kButtonClose) return Hex(0xF0384B);
    if (name == n::kButtonInfo) return Hex(0x1CA8F0);
    if (name == n::kButtonRate) return Hex(0xFF4FA0);
    return Hex(0x2B8CFF);  // pause, back
}

}  // namespace

// The disc must come before the symbol, which is painted over it. A new entry in kRoundButtons
// needs a branch in Symbol, and one in DiscColour unless the default blue suits it.
void PaintRoundButtons(PictureList& out) {
    for (auto name : names::kRoundButtons) {
        Canvas cv(80, 80);
        Disc(cv, DiscColour(name));
        Symbol(cv, name);
        out.push_back(cv.ToPicture(std::string(name), kPpu));
    }
}

}  // namespace velmora::art
