// The "Velmora" logo: round, bubbly letters, each in a jewel's colour, with a dark rim,
// a gloss and a drop shadow. The letters are strokes along hand-placed skeletons, so
// no font file is needed.
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

constexpr float kPi = 3.14159265f;

// Glyph skeletons in font units: baseline at y = 0, y up, x-height 62, cap height 90.
// Bowls have radius 21 about y = 31, so with a stroke of 20 they reach 0 and 62 and
// keep an open counter inside the rims.
struct Glyph {
    Path skeleton;
    float advance;
};

Path Arc(float cx, float cy, float r, float fromDeg, float toDeg) {
    Path p;
    // font units are y up; ArcTo works in y-down space, so mirror the angles
    p.ArcTo({cx, -cy}, r, -fromDeg * kPi / 180, -toDeg * kPi / 180);
    return p;
}

Path Line(std::initializer_list<Vec2> pts) {
    Path p;
    bool first = true;
    for (Vec2 q : pts) {
        if (first)
            p.MoveTo({q.x, -q.y});
        else
            p.LineTo({q.x, -q.y});
        first = false;
    }
    return p;
}

std::vector<Glyph> Word() {
    std::vector<Glyph> g;
    g.push_back({Line({{0, 88}, {28, 2}, {56, 88}}), 66});
    {
        Path e = Line({{2, 32}, {44, 32}});
        e.Add(Arc(23, 31, 21, 0, 312));
        g.push_back({e, 58});
    }
    g.push_back({Line({{0, 92}, {0, 0}}), 22});
    {
        Path m = Line({{0, 0}, {0, 60}});
        m.Add(Arc(16, 44, 16, 180, 0));
        m.Add(Line({{32, 44}, {32, 0}}));
        m.Add(Arc(48, 44, 16, 180, 0));
        m.Add(Line({{64, 44}, {64, 0}}));
        g.push_back({m, 86});
    }
    g.push_back({Arc(23, 31, 21, 0, 360), 58});
    {
        Path r = Line({{0, 0}, {0, 60}});
        r.Add(Arc(22, 40, 22, 180, 50));
        g.push_back({r, 42});
    }
    {
        Path a = Arc(22, 31, 21, 0, 360);
        a.Add(Line({{44, 60}, {44, 0}}));
        g.push_back({a, 50});
    }
    return g;
}

const Color kLetterColour[7] = {Hex(0xFF3B55), Hex(0xFF8A1A), Hex(0xFFD21C), Hex(0x2FD35A),
                                Hex(0x2F8CFF), Hex(0xB04DFF), Hex(0xFF4FB8)};

}  // namespace

Canvas LogoCanvas() {
    const int w = 420, h = 180;
    Canvas cv(w, h);
    auto glyphs = Word();
    float total = 0;
    for (const auto& g : glyphs) total += g.advance;
    total -= glyphs.back().advance - 44;  // the last letter's own width
    const float s = 0.96f, stroke = 20 * s;
    const float baseline = 128, left = (w - total * s) / 2 + 6;
    std::vector<Path> letters;
    Path all;
    float x = left;
    for (const auto& g : glyphs) {
        Path p = g.skeleton.Transformed(Affine{s, 0, x, 0, s, baseline});
        letters.push_back(p);
        all.Add(p);
        x += g.advance * s;
    }
    // shadow, dark rim, white rim
    Mask shadow = cv.CoverStroke(all.Transformed(Affine::Translate(0, 6)), stroke + 15, false, 10);
    Canvas::Blur(shadow, 4.0f);
    cv.FillMask(shadow, Paint::Solid({0.08f, 0.0f, 0.2f, 0.55f}));
    cv.FillMask(cv.CoverStroke(all, stroke + 13, false), Paint::Solid(Hex(0x2A0E5C)));
    cv.FillMask(cv.CoverStroke(all, stroke + 5, false), Paint::Solid(Hex(0xFFFFFF)));
    for (size_t i = 0; i < letters.size(); ++i) {
        Color c = kLetterColour[i % 7];
        Mask m = cv.CoverStroke(letters[i], stroke, false);
        cv.FillMask(m, Paint::Linear({0, baseline - 90 * s}, {0, baseline + 10},
                                     {{0, Lighter(c, 0.45f)}, {0.55f, c}, {1, Darker(c, 0.35f)}}));
        // gloss along the upper side of each stroke
        cv.PushClip(m);
        Mask gloss =
            cv.CoverStroke(letters[i].Transformed(Affine::Translate(-2, -5)), stroke * 0.4f, false);
        cv.FillMask(gloss, Paint::Solid({1, 1, 1, 0.55f}));
        cv.PopClip();
    }
    Dice dice(9);
    for (int i = 0; i < 7; ++i) {
        Vec2 p{dice.Range(20, w - 20.0f), dice.Range(20, 50)};
        if (i % 2) p.y = dice.Range(140, 165);
        float r = dice.Range(5, 10);
        PaintGlow(cv, p, r * 1.8f, Color{1, 1, 0.85f, 0.6f});
        cv.Fill(Path::Polygon(Path::StarPoints(p, r, r * 0.22f, 4)),
                Paint::Solid(Color{1, 1, 1, 0.95f}));
    }
    return cv;
}

}  // namespace velmora::art
