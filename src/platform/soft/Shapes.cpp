#include "platform/soft/Shapes.h"

#include <algorithm>
#include <cmath>

namespace velmora::soft {

PictureKind KindOf(const Picture& p) {
    PictureKind k;
    k.opaque = Opaque(p.px.data(), p.px.size());
    k.uniform =
        std::all_of(p.px.begin(), p.px.end(), [&](std::uint32_t v) { return v == p.px[0]; });
    return k;
}

bool CopyShape(const DrawItem& d, const Picture& p, PictureKind kind, int* w, int* h,
               int* quarter) {
    if (d.w <= 0 || d.h <= 0 || d.fill < 1.0f) return false;
    float turned = std::fabs(std::remainder(d.rotation, 90.0f));
    if (kind.uniform && turned < 1e-3f) return false;
    float turns = d.rotation / 90.0f;
    int q = int(std::lround(turns)) & 3;
    if (std::fabs(turns - std::round(turns)) >= 1e-4f) return false;
    if (q == 2) q = 0;
    float sw = q == 0 ? d.w : d.h, sh = q == 0 ? d.h : d.w;  // as DrawPicture rounds them
    *w = int(std::lround(d.cx + sw * 0.5f)) - int(std::lround(d.cx - sw * 0.5f));
    *h = int(std::lround(d.cy + sh * 0.5f)) - int(std::lround(d.cy - sh * 0.5f));
    *quarter = q;
    if (*w <= 0) return false;
    return q != 0 || *w != p.w || *h != p.h || !kind.opaque;
}

RowRange CopyRowsShown(const DrawItem& d, int quarter, int h, const Rect& area) {
    // DrawPicture's steps: a half turn is two flips, and a flip turns with a quarter turn.
    const int raw = int(std::lround(d.rotation / 90.0f)) & 3;
    const bool flipY = raw == 2 ? !d.flipY : quarter != 0 ? d.flipX : d.flipY;
    const float sh = quarter == 0 ? d.h : d.w;
    const int top = int(std::lround(d.cy - sh * 0.5f));
    const int a = std::clamp(area.y - top, 0, h), b = std::clamp(area.y + area.h - top, a, h);
    return flipY ? RowRange{h - b, h - a} : RowRange{a, b};
}

void DrawPicture(const Target& t, const DrawItem& d, const Picture& p, PictureKind kind,
                 SteadyCopies* copies, std::uint64_t frame, const Rect& clip) {
    if (d.w <= 0 || d.h <= 0) return;
    float fill = Clamp01(d.fill);
    if (fill <= 0) return;
    Rgba8 tint = ToRgba8(d.color);
    float turned = std::fabs(std::remainder(d.rotation, 90.0f));
    if (kind.uniform && turned < 1e-3f) {
        // One colour all over (the plain white square that tints panels and bars): a fill.
        std::uint32_t c = p.px[0];
        Rgba8 col{std::uint8_t(Div255(std::uint32_t(c & 255) * tint.r)),
                  std::uint8_t(Div255(std::uint32_t((c >> 8) & 255) * tint.g)),
                  std::uint8_t(Div255(std::uint32_t((c >> 16) & 255) * tint.b)),
                  std::uint8_t(Div255(std::uint32_t(c >> 24) * tint.a))};
        bool side = std::lround(d.rotation / 90.0f) % 2 != 0;
        float w = side ? d.h : d.w, h = side ? d.w : d.h;
        float shown = w * fill;
        Fill(t, Round({d.cx - w * 0.5f, d.cy - h * 0.5f, shown, h}), clip, col);
        return;
    }
    const Image whole{p.px.data(), p.w, p.h};
    bool flipX = d.flipX, flipY = d.flipY;
    float turns = d.rotation / 90.0f;
    int quarter = int(std::lround(turns)) & 3;
    bool square = std::fabs(turns - std::round(turns)) < 1e-4f;
    if (!square) {
        BlitTurned(t, whole, d.cx, d.cy, d.w, d.h, d.rotation, fill, clip, tint, flipX, flipY);
        return;
    }
    // Upright (or quarter-turned): a rectangle snapped to whole pixels, from a copy resampled
    // to exactly that size once it has held for a few frames, else stretched.
    if (quarter == 2) flipX = !flipX, flipY = !flipY, quarter = 0;
    if (quarter != 0 && fill < 1.0f) {
        BlitTurned(t, whole, d.cx, d.cy, d.w, d.h, d.rotation, fill, clip, tint, d.flipX, d.flipY);
        return;
    }
    if (quarter != 0) std::swap(flipX, flipY);  // a flip in the picture turns with it
    float sw = quarter == 0 ? d.w : d.h, sh = quarter == 0 ? d.h : d.w;
    // Each edge on its nearest whole pixel: squares side by side at a fractional size share
    // their edge (a rounded width added to a rounded left edge would leave a one-pixel gap
    // between some of them, where what lies under the board shows through).
    int left = int(std::lround(d.cx - sw * 0.5f)), top = int(std::lround(d.cy - sh * 0.5f));
    int w = int(std::lround(d.cx + sw * 0.5f)) - left, h = int(std::lround(d.cy + sh * 0.5f)) - top;
    int shown = fill >= 1.0f ? w : int(std::lround(sw * fill));
    if (shown <= 0) return;
    const SteadyCopies::Copy* v = nullptr;
    // (a see-through picture at its own size too: a ready copy blends in half the time)
    if (copies && fill >= 1.0f && (quarter != 0 || w != p.w || h != p.h || !kind.opaque))
        v = copies->Find(w, h, quarter, frame);
    if (v) {
        // The rows the copy holds, where they land (upside down when flipped); only rows that
        // can show are left out of it.
        const int from = v->rowFrom, rows = v->RowTo() - v->rowFrom;
        const Rect held{left, flipY ? top + h - from - rows : top + from, w, rows};
        Blit(t, {v->px.data(), w, rows, true}, {0, 0, w, rows}, held, clip, tint, flipX, flipY,
             v->opaque);
    } else if (quarter == 0) {
        int srcW = fill >= 1.0f ? p.w : std::max(1, int(std::lround(p.w * fill)));
        Blit(t, whole, {flipX ? p.w - srcW : 0, 0, srcW, p.h}, {left, top, shown, h}, clip, tint,
             flipX, flipY, kind.opaque);
    } else {
        BlitTurned(t, whole, d.cx, d.cy, d.w, d.h, d.rotation, fill, clip, tint, d.flipX, d.flipY);
    }
}

bool NarrowToClear(const DrawItem& d, const Picture& p, PictureKind kind, SteadyCopies* copies,
                   std::uint64_t frame, int y0, std::vector<Span>& runs, Rect* blended) {
    // The same steps as DrawPicture's, up to the ready copy it blends.
    if (blended) *blended = {0, 0, 0, 0};
    if (d.w <= 0 || d.h <= 0 || Clamp01(d.fill) <= 0) return true;  // nothing drawn
    if (!copies || d.fill < 1.0f || kind.uniform) return false;
    float turns = d.rotation / 90.0f;
    if (std::fabs(turns - std::round(turns)) >= 1e-4f) return false;
    int quarter = int(std::lround(turns)) & 3;
    bool flipX = d.flipX, flipY = d.flipY;
    if (quarter == 2) flipX = !flipX, flipY = !flipY, quarter = 0;
    if (quarter != 0) return false;
    int left = int(std::lround(d.cx - d.w * 0.5f)), top = int(std::lround(d.cy - d.h * 0.5f));
    int w = int(std::lround(d.cx + d.w * 0.5f)) - left,
        h = int(std::lround(d.cy + d.h * 0.5f)) - top;
    if (w <= 0 || h <= 0) return true;
    if (w == p.w && h == p.h && kind.opaque) return false;  // the picture itself, all solid
    // From the ready copy at this size, or else the picture itself stretched to it (nearest
    // texel: target column x shows texel (x - left) * p.w / w of row (y - top) * p.h / h).
    const SteadyCopies::Copy* v = copies->Find(w, h, 0, frame);
    const bool stretched = !v;
    const std::vector<std::int32_t>* runFrom = v ? &v->clearFrom : nullptr;
    const std::vector<std::int32_t>* runTo = v ? &v->clearTo : nullptr;
    if (stretched) {
        const SteadyCopies::ClearRows& rows = copies->ClearRowsOf(p);
        runFrom = &rows.from, runTo = &rows.to;
    }
    const int sw = stretched ? p.w : w, sh = stretched ? p.h : h;
    const int held0 = stretched ? 0 : v->rowFrom, held1 = stretched ? sh : v->RowTo();
    if (runFrom->size() != size_t(held1 - held0) || runTo->size() != size_t(held1 - held0))
        return false;
    if (ToRgba8(d.color).a == 0) return true;  // nothing blended
    if (blended) *blended = {left, top, w, h};
    // The first target column (from the picture's left) that shows texel column c or one after.
    auto column = [&](std::int64_t c) { return stretched ? int((c * w + sw - 1) / sw) : int(c); };
    constexpr int kFar = 1 << 30;
    for (size_t i = 0; i < runs.size(); ++i) {
        int y = y0 + int(i) - top;
        // (a row the picture does not reach is counted as covered: covers span the screen)
        const bool inside = y >= 0 && y < h;
        if (inside && stretched) y = int(std::int64_t(y) * sh / h);
        if (inside && flipY) y = sh - 1 - y;
        // (a row the copy does not hold is off the screen: no run, as above)
        const bool held = inside && y >= held0 && y < held1;
        int a = held ? (*runFrom)[size_t(y - held0)] : 0,
            b = held ? (*runTo)[size_t(y - held0)] : 0;
        if (b <= a) {
            runs[i] = {0, 0};
            continue;
        }
        if (flipX) std::swap(a, b), a = sw - a, b = sw - b;
        Span clear{a == 0 ? -kFar : left + column(a), b == sw ? kFar : left + column(b)};
        runs[i] = {std::max(runs[i].from, clear.from), std::min(runs[i].to, clear.to)};
    }
    return true;
}

void FillRounded(const Target& t, float x, float y, float w, float h, float radius, Rgba8 c,
                 const Rect& clip) {
    const std::vector<std::uint32_t>& stamp = RoundedStamp();
    const Image img{stamp.data(), 2 * kRoundR + 1, 2 * kRoundR + 1};
    ForRoundedPieces(x, y, w, h, radius,
                     [&](int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh) {
                         if (dw <= 0 || dh <= 0) return;
                         // whole pixels, so neighbouring pieces meet without a seam or an overlap
                         int x0 = int(std::lround(dx)), y0 = int(std::lround(dy));
                         int x1 = int(std::lround(dx + dw)), y1 = int(std::lround(dy + dh));
                         Blit(t, img, {sx, sy, sw, sh}, {x0, y0, x1 - x0, y1 - y0}, clip, c, false,
                              false, false);
                     });
}

std::vector<Rect> DisjointMasks(const std::vector<PixelRect>& masks) {
    std::vector<Rect> rects;
    std::vector<int> ys;
    for (auto& m : masks) {
        Rect r = Round(m);
        if (r.w <= 0 || r.h <= 0) continue;
        rects.push_back(r);
        ys.push_back(r.y);
        ys.push_back(r.y + r.h);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> out;
    std::vector<std::pair<int, int>> prev;  // x spans of the band above
    std::vector<size_t> open;               // rects in `out` that the band above extended
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        int y0 = ys[b], y1 = ys[b + 1];
        std::vector<std::pair<int, int>> spans;
        for (auto& r : rects)
            if (r.y <= y0 && r.y + r.h >= y1) spans.push_back({r.x, r.x + r.w});
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<int, int>> merged;
        for (auto& s : spans) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        if (merged == prev && !open.empty()) {
            for (size_t i : open) out[i].h += y1 - y0;  // the same spans go on down
            continue;
        }
        open.clear();
        for (auto& s : merged) {
            open.push_back(out.size());
            out.push_back({s.first, y0, s.second - s.first, y1 - y0});
        }
        prev = std::move(merged);
    }
    return out;
}

}  // namespace velmora::soft
