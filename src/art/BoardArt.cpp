// The playfield: checkerboard squares, mission layers, lock and ice, the frame around
// the board's outline, and the marks that sit on jewels (hint arrow, selection).
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "art/Painters.h"

namespace velmora::art {

namespace {

// A cell is 96 pixels at 96 pixels per unit, so a cell picture spans exactly one unit. Much of the
// art further down uses literal coordinates on a 96-pixel square, so changing kCell alone would
// leave it at the old size.
constexpr int kCell = 96;
constexpr float kPi = 3.14159265f;
constexpr float kPpu = 96.0f;

std::string S(std::string_view v) {
    return std::string(v);
}

// Mission layer colours: one layer pale glass, two teal, three magenta. The number of
// rings (1-3) tells them apart without colour.
const Color kLayerColour[3] = {Hex(0x5EC8FF), Hex(0x2FD3A8), Hex(0xFF4FB8)};

// `layers` must be 1 to 3, because it indexes the colour table directly. The fill is translucent
// (alpha 0.78), so whatever lies beneath the tile still shows.
void PaintLayerTile(Canvas& cv, float x, float y, float size, int layers) {
    Color c = kLayerColour[layers - 1];
    float inset = size * 0.03f, r = size * 0.16f;
    Path tile = Path::RoundRect(x + inset, y + inset, size - 2 * inset, size - 2 * inset, r);
    cv.Fill(tile, Paint::Linear({x, y}, {x + size, y + size},
                                {{0, WithAlpha(Lighter(c, 0.35f), 0.78f)},
                                 {1, WithAlpha(Darker(c, 0.25f), 0.78f)}}));
    // The sheen polygon starts at the cell's left and top edges, outside the inset rounded tile,
    // so the clip is what trims it to the glass.
    cv.PushClip(tile);
    // a soft diagonal sheen across the glass
    cv.Fill(Path::Polygon({{x, y + size * 0.55f},
                           {x + size * 0.55f, y},
                           {x + size * 0.8f, y},
                           {x, y + size * 0.8f}}),
            Paint::Solid(Color{1, 1, 1, 0.14f}));
    cv.PopClip();
    for (int k = 0; k < layers; ++k) {
        // At size 96 the rings sit 6.24, 14.4 and 22.56 pixels in from the cell edge. The corner
        // radius shrinks with them: 15.36, 8.64, then 1.92, which the floor lifts to 2.
        float in = inset + size * (0.035f + 0.085f * k);
        Path ring = Path::RoundRect(x + in, y + in, size - 2 * in, size - 2 * in,
                                    std::max(2.0f, r - size * 0.07f * k));
        cv.Stroke(ring, size * 0.035f, Paint::Solid(Color{1, 1, 1, 0.85f - 0.12f * k}));
    }
    // Drawn after the clip is popped: the stroke is centred on the tile's edge, so its outer half
    // would otherwise be cut away.
    cv.Stroke(tile, size * 0.02f, Paint::Solid(WithAlpha(Darker(c, 0.55f), 0.9f)));
}

// A stack of `layers` plates: the counter icon of one mission.
void PaintLayerStack(Canvas& cv, int layers) {
    Color c = kLayerColour[layers - 1];
    float w = 46, h = 20;
    for (int k = 0; k < 3; ++k) {
        // Plates go from the bottom up, at y = 38, 27 and 16. They are 20 high but only 11 apart,
        // so the later plate must be painted over the earlier one for the pile to read correctly.
        float x = 32 - w / 2, y = 38 - k * 11.0f;
        bool on = k < layers;
        Path plate = Path::RoundRect(x, y, w, h, 6);
        Color top = on ? Lighter(c, 0.3f) : Color{1, 1, 1, 0.0f};
        // Plates above the count are skipped, so a lower count gives a shorter stack resting on
        // the same base.
        if (!on) continue;
        cv.Shadow(plate, {0, 0, 0, 0.35f}, 1.5f, {0, 2});
        cv.Fill(plate, Paint::Linear({0, y}, {0, y + h}, {{0, top}, {1, Darker(c, 0.3f)}}));
        cv.Stroke(Path::RoundRect(x + 3, y + 3, w - 6, h - 6, 4), 1.6f,
                  Paint::Solid(Color{1, 1, 1, 0.8f}));
        cv.Stroke(plate, 1.4f, Paint::Solid(Darker(c, 0.6f)));
    }
    // the count of plates as pips, for players who do not tell the colours apart
    for (int k = 0; k < layers; ++k) {
        // Centres the row of pips on x = 32: one pip lands at 32, three land at 20, 32 and 44.
        // Their centres lie on the bottom edge of the lowest plate (38 + 20 = 58).
        Vec2 p{32 - (layers - 1) * 6.0f + k * 12.0f, 58};
        cv.Fill(Path::Circle(p, 3.6f), Paint::Solid(Hex(0xFFFFFF)));
        cv.Stroke(Path::Circle(p, 3.6f), 1.2f, Paint::Solid(Darker(c, 0.6f)));
    }
}

// Lays links from a to b, stretching the spacing so the last one lands exactly on b. For {8, 8} to
// {88, 88} the length is about 113, which gives links = 10, eleven pieces and a step of about
// 11.3. The ends must be at least 11 pixels apart, since the step divides by `links`.
void PaintChain(Canvas& cv, Vec2 a, Vec2 b) {
    Vec2 d = Normalized(b - a);
    float len = Length(b - a);
    int links = static_cast<int>(len / 11.0f);
    float ang = std::atan2(d.y, d.x);
    for (int i = 0; i <= links; ++i) {
        Vec2 c = a + d * (len * i / links);
        // Even pieces are open rings seen from the front, odd ones thin links seen edge-on. Their
        // half lengths add up to 14, more than the step of about 11.3 used for the lock, so
        // neighbours overlap and look joined.
        bool flat = i % 2 == 0;
        float rx = flat ? 7.5f : 6.5f, ry = flat ? 4.2f : 1.8f;
        Affine m = Affine::RotateAbout(c, ang);
        Path outer = Path::Ellipse(c, rx, ry).Transformed(m);
        if (flat) {
            Path ring = outer;
            Path hole = Path::Ellipse(c, rx - 2.6f, ry - 2.2f).Transformed(m);
            // The hole is wound the other way, so its signed area cancels the outer ellipse during
            // rasterising. Without the reversal the two would add up, clamp to 1 and fill the
            // hole.
            ring.Add(hole.Reverse());
            cv.Shadow(outer, {0, 0, 0, 0.45f}, 1.2f, {0, 1.5f});
            // The gradient runs straight down the canvas and is not rotated with the link, so both
            // crossing chains appear lit from above.
            cv.Fill(ring,
                    Paint::Linear(c - Vec2{0, ry}, c + Vec2{0, ry},
                                  {{0, Hex(0xF2F4FA)}, {0.5f, Hex(0xA9B0C4)}, {1, Hex(0x596078)}}));
            cv.Stroke(ring, 0.9f, Paint::Solid(Hex(0x2A2F40)));
        } else {
            cv.Fill(outer, Paint::Solid(Hex(0x8C93A8)));
            cv.Stroke(outer, 0.9f, Paint::Solid(Hex(0x2A2F40)));
        }
    }
}

// c is the anchor and s scales the geometry; the shadow and the outline widths of the body and its
// rim keep their pixel size. The shackle is painted first, so the body hides the lower half of its
// round ends.
void PaintPadlock(Canvas& cv, Vec2 c, float s) {
    // shackle
    Path shackle;
    shackle.ArcTo(c + Vec2{0, -6 * s}, 9 * s, kPi, 2 * kPi);
    // The dark stroke is 2 * s wider than the light one painted over it, leaving a rim of 1 * s on
    // either side. Both are open strokes; a closed one would add a bar between the two ends of the
    // arc.
    cv.Stroke(shackle, 5.2f * s, Paint::Solid(Hex(0x3A3F52)), Blend::Normal, 1.0f, false);
    cv.Stroke(shackle, 3.2f * s,
              Paint::Linear(c + Vec2{-9 * s, 0}, c + Vec2{9 * s, 0},
                            {{0, Hex(0xE6E9F2)}, {1, Hex(0x8D94AA)}}),
              Blend::Normal, 1.0f, false);
    Path body = Path::RoundRect(c.x - 14 * s, c.y - 6 * s, 28 * s, 22 * s, 5 * s);
    cv.Shadow(body, {0, 0, 0, 0.5f}, 2.0f, {0, 2});
    cv.Fill(body, Paint::Linear({0, c.y - 6 * s}, {0, c.y + 16 * s},
                                {{0, Hex(0xFFE27A)}, {0.5f, Hex(0xF2A81C)}, {1, Hex(0xB56A00)}}));
    cv.Stroke(body, 1.6f, Paint::Solid(Hex(0x6A3A00)));
    cv.Fill(Path::RoundRect(c.x - 11 * s, c.y - 4 * s, 22 * s, 5 * s, 2.5f * s),
            Paint::Solid(Color{1, 1, 1, 0.45f}));
    // The circle and the flared slot overlap between y = 5 and 7.2 (times s). They wind the same
    // way, so the overlap clamps to full coverage instead of cancelling.
    Path hole = Path::Circle(c + Vec2{0, 4 * s}, 3.2f * s);
    hole.Add(Path::Polygon({c + Vec2{-1.6f * s, 5 * s}, c + Vec2{1.6f * s, 5 * s},
                            c + Vec2{2.4f * s, 11 * s}, c + Vec2{-2.4f * s, 11 * s}}));
    cv.Fill(hole, Paint::Solid(Hex(0x3A2000)));
}

// Distance-shaded frame profile. s is the signed distance from the cells' outline
// in pixels: negative inside the playfield, positive outside.
float FrameProfile(float s, Color& c) {
    const float in = names::kBorderIn, out = names::kBorderOut;
    // The band fades in around s = -in and reaches zero exactly at s = out. The pictures are in +
    // out wide across the band, so the outer rim has faded fully by the picture's edge.
    float a = SmoothStep(-in - 0.5f, -in + 0.7f, s) * (1 - SmoothStep(out - 1.2f, out, s));
    if (a <= 0) return 0;
    if (s < 0) {
        // the bright inner lip that outlines the playfield
        c = Mix(Hex(0xFFFFFF), Hex(0xE4D8FF), Clamp01(-s / in));
        c.a = 0.9f;
    } else {
        // The lilac gradient reaches its darker end 2.5 pixels before the outer edge. The dark rim
        // then blends in over 1.2 pixels and is complete at out - 1.6.
        float t = Clamp01(s / (out - 2.5f));
        c = Mix(Hex(0xCDB8FF), Hex(0x7A55D0), t);
        if (s > out - 2.8f) c = Mix(c, Hex(0x2E1A66), SmoothStep(out - 2.8f, out - 1.6f, s));
        // a thin highlight along the middle of the band gives it a rounded, glossy look
        float ridge = 1 - std::fabs(s - 3.5f) / 2.0f;
        // The highlight peaks at s = 3.5 with a mix of 0.7 and is gone at 1.5 and 5.5. At s = 2.5
        // the ridge is 0.5, so the mix is 0.35.
        if (ridge > 0) c = Mix(c, Hex(0xF7F2FF), ridge * 0.7f);
        c.a = 1.0f;
    }
    return a;
}

// Paints one straight strip, one cell long. `which` picks both the direction of the outside and
// the name in kBorder, so the order bottom, top, left, right must match that table.
Picture Side(int which) {
    const int in = names::kBorderIn, out = names::kBorderOut, t = in + out;
    bool horizontal = which < 2;
    Canvas cv(horizontal ? kCell : t, horizontal ? t : kCell);
    cv.Shade(0, 0, cv.Width(), cv.Height(), [&](float x, float y, Color& c) {
        float s = 0;
        switch (which) {
            // clang-format off
            case 0: s = y - in; break;   // bottom: outside is below
            case 1: s = out - y; break;  // top: outside is above
            case 2: s = out - x; break;  // left: outside is to the left
            default: s = x - in; break;  // right
                // clang-format on
        }
        return FrameProfile(s, c);
    });
    // The pivot lies on the cells' outline (s = 0), so a strip can be placed by the cell edge
    // itself. Pivot y counts from the bottom while canvas y counts from the top: the bottom strip
    // has its outline `in` pixels below the top, hence out / t.
    float px = 0.5f, py = 0.5f;
    switch (which) {
        // clang-format off
        case 0: py = float(out) / t; break;
        case 1: py = float(in) / t; break;
        case 2: px = float(out) / t; break;
        default: px = float(in) / t; break;
            // clang-format on
    }
    return cv.ToPicture(S(names::kBorder[which]), kPpu, px, py);
}

// ox, oy: the direction (in picture coordinates, y down) of the outside quadrant of an
// outer corner, or of the hole's quadrant of an inner corner.
Picture Corner(int which, int ox, int oy, bool inner) {
    const int in = names::kBorderIn, out = names::kBorderOut, t = in + out;
    Canvas cv(t, t);
    // (vx, vy) is the point where the two outlines meet. It lies `out` pixels from the side that
    // faces outward, leaving room there for the wide part of the band.
    float vx = ox < 0 ? float(out) : float(in), vy = oy < 0 ? float(out) : float(in);
    cv.Shade(0, 0, t, t, [&](float x, float y, Color& c) {
        // Multiplying by ox and oy mirrors the picture so that positive u and v point into the
        // named quadrant, and one formula serves the four orientations.
        float u = (x - vx) * ox, v = (y - vy) * oy;
        float s;
        if (!inner) {
            // the cell is the quadrant u <= 0, v <= 0
            s = (u <= 0 && v <= 0) ? std::max(u, v)
                                   : std::hypot(std::max(u, 0.0f), std::max(v, 0.0f));
        } else {
            // the hole is the quadrant u > 0, v > 0; the cells are everything else
            s = (u > 0 && v > 0) ? std::min(u, v)
                                 : -std::hypot(std::min(u, 0.0f), std::min(v, 0.0f));
        }
        return FrameProfile(s, c);
    });
    return cv.ToPicture(S(names::kCorner[which]), kPpu, vx / t, 1 - vy / t);
}

}  // namespace

// Eight pixels at 8 per unit make a one-unit square, the same size as a cell picture.
void PaintWhite(PictureList& out) {
    Canvas cv(8, 8);
    cv.Clear(Hex(0xFFFFFF));
    out.push_back(cv.ToPicture(S(names::kWhite), 8.0f));
}

void PaintBoardSquares(PictureList& out) {
    const Color base[2] = {Hex(0x1A1C4E, 0.80f), Hex(0x2C3278, 0.80f)};
    for (int i = 0; i < 2; ++i) {
        Canvas cv(kCell, kCell);
        cv.Fill(Path::Rect(0, 0, kCell, kCell),
                Paint::Linear({0, 0}, {0, kCell},
                              {{0, Lighter(base[i], 0.06f)}, {1, Darker(base[i], 0.08f)}}));
        // a faint bevel so the squares read as tiles without breaking the board's calm
        cv.Fill(Path::Rect(0, 0, kCell, 1.5f), Paint::Solid(Color{1, 1, 1, 0.07f}));
        // The strip covers y = 94.5 to 96, so row 94 gets half coverage and row 95 full coverage.
        cv.Fill(Path::Rect(0, kCell - 1.5f, kCell, 1.5f), Paint::Solid(Color{0, 0, 0, 0.10f}));
        out.push_back(cv.ToPicture(S(names::kBoardSquare[i]), kPpu));
    }
}

void PaintCellLayers(PictureList& out) {
    for (int k = 1; k <= 3; ++k) {
        Canvas cv(kCell, kCell);
        PaintLayerTile(cv, 0, 0, kCell, k);
        out.push_back(cv.ToPicture(S(names::kCellLayer[k - 1]), kPpu));
    }
    // The icons are 64 pixels at the same 96 per unit, so they come out two thirds of a unit wide.
    for (int k = 1; k <= 3; ++k) {
        Canvas cv(64, 64);
        PaintLayerStack(cv, k);
        out.push_back(cv.ToPicture(S(names::kMissionIcon[k - 1]), kPpu));
    }
}

void PaintObstacles(PictureList& out) {
    {
        Canvas cv(kCell, kCell);
        PaintChain(cv, {8, 8}, {88, 88});
        PaintChain(cv, {88, 8}, {8, 88});
        // Painted last so that it hides the crossing of the chains. The drawn lock reaches from
        // about y = 32 to 66, so an anchor at y = 50 leaves it near the middle of the cell.
        PaintPadlock(cv, {48, 50}, 1.0f);
        out.push_back(cv.ToPicture(S(names::kCellLock), kPpu));
    }
    {
        Canvas cv(kCell, kCell);
        Path block = Path::RoundPolygon(
            {{6, 10}, {20, 4}, {78, 5}, {92, 14}, {91, 80}, {80, 92}, {16, 91}, {4, 78}}, 8);
        cv.Fill(block, Paint::Linear({0, 0}, {96, 96},
                                     {{0, Hex(0xE9FBFF, 0.62f)},
                                      {0.5f, Hex(0xA6E4FF, 0.42f)},
                                      {1, Hex(0x6FC3F2, 0.58f)}}));
        cv.PushClip(block);
        // glare streaks and a frosted rim
        cv.Fill(Path::Polygon({{0, 40}, {40, 0}, {54, 0}, {0, 54}}),
                Paint::Solid(Color{1, 1, 1, 0.35f}));
        cv.Fill(Path::Polygon({{0, 64}, {64, 0}, {70, 0}, {0, 70}}),
                Paint::Solid(Color{1, 1, 1, 0.25f}));
        cv.Fill(Path::Polygon({{40, 96}, {96, 40}, {96, 46}, {46, 96}}),
                Paint::Solid(Color{1, 1, 1, 0.2f}));
        // Centred on the outline and clipped, the 9-pixel stroke keeps only its inner 4.5 pixels,
        // which form the frosted rim.
        cv.Stroke(block, 9.0f, Paint::Solid(Color{1, 1, 1, 0.35f}));
        Dice dice(17);
        for (int i = 0; i < 40; ++i) {
            // Braces evaluate their arguments left to right, so x is drawn before y with any
            // compiler. Parentheses would leave that order open and could change the pattern.
            Vec2 p{dice.Range(6, 90), dice.Range(6, 90)};
            float edge = std::min({p.x, p.y, 96 - p.x, 96 - p.y});
            // Keeps the specks near the border: {50, 12} is 12 from an edge and stays, {48, 48} is
            // dropped. Forty is therefore the number of tries, not of specks.
            if (edge > 16) continue;
            cv.Fill(Path::Circle(p, dice.Range(0.8f, 2.0f)), Paint::Solid(Color{1, 1, 1, 0.7f}));
        }
        // cracks
        Path crack;
        crack.MoveTo({70, 8}).LineTo({62, 26}).LineTo({70, 36}).LineTo({58, 52});
        // Starts on a point of the first crack, so this contour reads as a branch of it.
        crack.MoveTo({62, 26}).LineTo({50, 30});
        crack.MoveTo({14, 70}).LineTo({28, 64}).LineTo({34, 78});
        cv.Stroke(crack, 1.3f, Paint::Solid(Color{1, 1, 1, 0.85f}), Blend::Normal, 1.0f, false);
        cv.PopClip();
        cv.Stroke(block, 2.0f, Paint::Solid(Hex(0xFFFFFF, 0.9f)));
        // Growing the outline by 2% about the centre moves the edge outward by roughly a pixel (x
        // = 4 becomes 3.12), putting a thin blue line around the white one.
        cv.Stroke(
            Path::RoundPolygon(
                {{6, 10}, {20, 4}, {78, 5}, {92, 14}, {91, 80}, {80, 92}, {16, 91}, {4, 78}}, 8)
                .Transformed(Affine::ScaleAbout({48, 48}, 1.02f, 1.02f)),
            1.0f, Paint::Solid(Hex(0x3C8CC8, 0.7f)));
        // a little star of frost in a corner
        Vec2 f{24, 22};
        // Three full diameters at 0, 60 and 120 degrees make the six arms of the star.
        for (int i = 0; i < 3; ++i) {
            Path arm;
            float a = kPi * i / 3;
            Vec2 d{std::cos(a) * 7, std::sin(a) * 7};
            arm.MoveTo(f - d).LineTo(f + d);
            cv.Stroke(arm, 1.6f, Paint::Solid(Color{1, 1, 1, 0.95f}), Blend::Normal, 1.0f, false);
        }
        out.push_back(cv.ToPicture(S(names::kCellIce), kPpu));
    }
}

void PaintBorders(PictureList& out) {
    for (int i = 0; i < 4; ++i) out.push_back(Side(i));
    // The first argument selects the name in kCorner: 0 to 3 are outer corners, 4 to 7 inner ones.
    // The signs must agree with the name at that index; an inner corner has the opposite signs of
    // the outer one four places before it.
    out.push_back(Corner(0, -1, -1, false));  // outer top-left: outside is up and left
    out.push_back(Corner(1, 1, -1, false));
    out.push_back(Corner(2, -1, 1, false));
    out.push_back(Corner(3, 1, 1, false));
    out.push_back(Corner(4, 1, 1, true));  // the hole's top-left corner: hole down-right
    out.push_back(Corner(5, -1, 1, true));
    out.push_back(Corner(6, 1, -1, true));
    out.push_back(Corner(7, -1, -1, true));
}

void PaintPlayMarks(PictureList& out) {
    {
        Canvas cv(48, 48);
        // The arrow points right and is symmetric about y = 24, the middle of the picture.
        Path arrow = Path::RoundPolygon(
            {{6, 18}, {24, 18}, {24, 7}, {44, 24}, {24, 41}, {24, 30}, {6, 30}}, 2.5f);
        cv.Shadow(arrow, Hex(0xFFE066, 0.9f), 3.0f, {0, 0}, Blend::Screen);
        cv.Fill(arrow, Paint::Linear({0, 8}, {0, 40}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFE27A)}}));
        cv.Stroke(arrow, 1.8f, Paint::Solid(Hex(0xC27400)));
        out.push_back(cv.ToPicture(S(names::kHintArrow), kPpu));
    }
    {
        Canvas cv(kCell, kCell);
        Path frame = Path::RoundRect(5, 5, 86, 86, 18);
        Path band = Path::RoundRect(3, 3, 90, 90, 20);
        // The reversed inner rectangle cuts the middle out, leaving a band 5 pixels wide.
        band.Add(Path::RoundRect(8, 8, 80, 80, 15).Reverse());
        cv.Shadow(band, Hex(0xFFF2A8, 0.9f), 2.5f, {0, 0}, Blend::Screen);
        cv.Fill(band,
                Paint::Linear({0, 0}, {96, 96},
                              {{0, Hex(0xFFFFFF)}, {0.5f, Hex(0xFFE480)}, {1, Hex(0xFFB020)}}));
        cv.Stroke(frame, 1.0f, Paint::Solid(Color{1, 1, 1, 0.6f}));
        // On the diagonal the rounded band runs from about 8.9 to 12.4, so a star centred at 12
        // sits on it; 84 mirrors that in the opposite corner.
        for (Vec2 c : {Vec2{12, 12}, Vec2{84, 84}})
            cv.Fill(Path::Polygon(Path::StarPoints(c, 8, 1.8f, 4)), Paint::Solid(Hex(0xFFFFFF)));
        out.push_back(cv.ToPicture(S(names::kSelection), kPpu));
    }
    {
        Canvas cv(48, 48);
        Path tick;
        tick.MoveTo({9, 25}).LineTo({20, 36}).LineTo({40, 11});
        // The white stroke is 12 wide and the green one 7.5, which leaves a white border of 2.25
        // pixels. The padding matters for the shadow mask, because Blur cannot spread past a
        // mask's box.
        Mask outline = cv.CoverStroke(tick, 12.0f, false, 4);
        Mask shadow = cv.CoverStroke(tick.Transformed(Affine::Translate(0, 2)), 12.0f, false, 4);
        Canvas::Blur(shadow, 1.5f);
        cv.FillMask(shadow, Paint::Solid({0, 0, 0, 0.4f}));
        cv.FillMask(outline, Paint::Solid(Hex(0xFFFFFF)));
        cv.Stroke(tick, 7.5f,
                  Paint::Linear({0, 10}, {0, 38}, {{0, Hex(0x7CF07A)}, {1, Hex(0x1E9E3A)}}),
                  Blend::Normal, 1.0f, false);
        out.push_back(cv.ToPicture(S(names::kCheck), kPpu));
    }
}

}  // namespace velmora::art
