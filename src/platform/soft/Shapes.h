#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/soft/OverlayCards.h"
#include "platform/soft/PixelMath.h"
#include "platform/soft/Resample.h"
#include "platform/soft/SoftBlit.h"

namespace velmora::soft {

// What the software painter learnt of a picture's pixels, once.
struct PictureKind {
    bool opaque = false;
    bool uniform = false;  // one colour all over
};
PictureKind KindOf(const Picture& p);

// The shape (whole pixels, quarter turns) at which DrawPicture draws `d` from a ready copy;
// false when it draws it otherwise (stretched, turned, a fill, one colour all over).
bool CopyShape(const DrawItem& d, const Picture& p, PictureKind kind, int* w, int* h, int* quarter);

// The rows of that copy DrawPicture can read when it draws `d` within `area` (CopyShape's
// shape; an empty range when none shows).
RowRange CopyRowsShown(const DrawItem& d, int quarter, int h, const Rect& area);

// Draws a picture item into the target within `clip`: one colour all over as a fill, upright
// or quarter-turned from the ready copy at its shape in `copies` (when there is one; may be
// null), else stretched or turned from the picture itself.
void DrawPicture(const Target& t, const DrawItem& d, const Picture& p, PictureKind kind,
                 SteadyCopies* copies, std::uint64_t frame, const Rect& clip);

// A run of pixels along one row, [from, to); empty when to <= from.
struct Span {
    int from = 0, to = 0;
};

// Narrows `runs` (one a target row, from row `y0` down) to where drawing `d` as DrawPicture
// draws it leaves the target as it is: within each row's clear run of the ready copy it is
// drawn from (or of the picture itself where it is stretched), and beyond the picture's left or
// right edge where that run reaches it (a row above or below the picture is left no run). False
// when that is not known (the item is not drawn upright); `runs` is then as it was. `blended`,
// when given, is set to where the picture is blended (empty when nothing is).
bool NarrowToClear(const DrawItem& d, const Picture& p, PictureKind kind, SteadyCopies* copies,
                   std::uint64_t frame, int y0, std::vector<Span>& runs, Rect* blended = nullptr);

// The nine pieces of a rounded rectangle cut from RoundedStamp(): corners, sides and middle,
// each as (stamp x, y, w, h) drawn at (x, y, w, h) on screen.
template <class Piece>
void ForRoundedPieces(float x, float y, float w, float h, float radius, Piece piece) {
    float rr = std::max(1.0f, std::min({radius, w * 0.5f, h * 0.5f}));
    const int R = kRoundR;
    float mw = w - 2 * rr, mh = h - 2 * rr;
    piece(0, 0, R, R, x, y, rr, rr);
    piece(R + 1, 0, R, R, x + w - rr, y, rr, rr);
    piece(0, R + 1, R, R, x, y + h - rr, rr, rr);
    piece(R + 1, R + 1, R, R, x + w - rr, y + h - rr, rr, rr);
    piece(R, 0, 1, R, x + rr, y, mw, rr);
    piece(R, R + 1, 1, R, x + rr, y + h - rr, mw, rr);
    piece(0, R, R, 1, x, y + rr, rr, mh);
    piece(R + 1, R, R, 1, x + w - rr, y + rr, rr, mh);
    piece(R, R, 1, 1, x + rr, y + rr, mw, mh);
}

// A rounded rectangle of one colour blended into the target within `clip`.
void FillRounded(const Target& t, float x, float y, float w, float h, float radius, Rgba8 c,
                 const Rect& clip);

// The union of the mask rectangles as disjoint whole-pixel rectangles. Neighbouring squares
// share their rounded edge, so nothing at a seam is drawn twice.
std::vector<Rect> DisjointMasks(const std::vector<PixelRect>& masks);

}  // namespace velmora::soft
