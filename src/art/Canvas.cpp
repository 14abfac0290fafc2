/*
 * Turns vector paths into pixels in three stages. Cover sums the signed area of a path's edges
 * into a coverage mask, with strokes first broken into simple pieces. FillMask and the shortcut
 * for plain rectangles then pass rows of coverage to PaintRow, which applies the top clip, fetches
 * the colour and blends it into the premultiplied float buffer. ToPicture finally converts that
 * buffer to straight 8-bit colour. Clips affect only painting done between their push and pop, so
 * the order of calls matters.
 */
#include "art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace velmora::art {

namespace {

// Adds one edge's signed area to the accumulation rows; `stride` leaves two spare
// columns at the right so an edge on the far border still lands inside the row.
void AccumulateLine(float* acc, int stride, int rows, float width, Vec2 p0, Vec2 p1) {
    // A horizontal edge adds no area, and its slope would divide by zero.
    if (p0.y == p1.y) return;
    float dir = 1.0f;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1.0f;
    }
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    // Only the part within the rows counts, so x is moved along the edge to the height where that
    // part begins.
    float ys = std::max(0.0f, p0.y), ye = std::min(float(rows), p1.y);
    if (ys >= ye) return;
    float x = p0.x + (ys - p0.y) * dxdy;
    int yi0 = static_cast<int>(std::floor(ys));
    int yi1 = static_cast<int>(std::ceil(ye));
    for (int y = yi0; y < yi1; ++y) {
        float* row = acc + size_t(y) * stride;
        float dy = std::min(float(y + 1), ye) - std::max(float(y), ys);
        float xnext = x + dxdy * dy;
        float d = dy * dir;
        // An edge left of the mask is clamped to column 0 rather than dropped, because the pixels
        // to its right still need its contribution. One beyond the right border lands in the two
        // spare columns.
        float xa = std::clamp(std::min(x, xnext), 0.0f, width);
        float xb = std::clamp(std::max(x, xnext), 0.0f, width);
        float xaf = std::floor(xa);
        int xai = static_cast<int>(xaf);
        float xbc = std::ceil(xb);
        int xbi = static_cast<int>(xbc);
        // The edge stays within one column. A full-height vertical edge at x = 2.25 adds 0.75 to
        // column 2 and 0.25 to column 3, so the running sum gives 0.75 there and 1 from then on.
        if (xbi <= xai + 1) {
            float xmf = 0.5f * (xa + xb) - xaf;
            row[xai] += d - d * xmf;
            row[xai + 1] += d * xmf;
        } else {
            // The edge crosses several columns, and s is the share of its height per column. From
            // x = 0.5 to 2.5 over one row the entries are 0.0625, 0.4375, 0.4375 and 0.0625. They
            // sum to 1, and the running sum gives 0.0625, 0.5, 0.9375, 1.
            float s = 1.0f / (xb - xa);
            float x0f = xa - xaf;
            float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
            float x1f = xb - xbc + 1;
            float am = 0.5f * s * x1f * x1f;
            row[xai] += d * a0;
            if (xbi == xai + 2) {
                row[xai + 1] += d * (1 - a0 - am);
            } else {
                float a1 = s * (1.5f - x0f);
                row[xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
                float a2 = a1 + (xbi - xai - 3) * s;
                row[xbi - 1] += d * (1 - a2 - am);
            }
            row[xbi] += d * am;
        }
        // Carries the unclamped x on, so a clamped row does not bend the rest of the edge.
        x = xnext;
    }
}

// The pieces of a stroke, each wound the same way so that their coverage sums
// (clamped to 1) is their union.
void AddPositive(Path& out, std::vector<Vec2> pts) {
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    out.Add(Path::Polygon(pts));
}

void AddDisc(Path& out, Vec2 c, float r) {
    Path d = Path::Circle(c, r);
    out.Add(d);  // circles come out clockwise on screen, which is positive
}

// Builds the stroke from one quad per segment plus discs or wedges at the points. The pieces
// overlap freely, because Cover clamps their sum.
Path StrokePieces(const Path& p, float width, bool closed) {
    Path out;
    float hw = width * 0.5f;
    for (const auto& raw : p.Contours()) {
        // drop repeated points: a zero-length segment has no direction
        std::vector<Vec2> c;
        for (const Vec2& q : raw)
            if (c.empty() || Length(q - c.back()) > 1e-4f) c.push_back(q);
        // A closed outline may repeat its first point at the end; the modulo below already joins
        // last to first, so the copy would only add a segment without length.
        if (closed && c.size() > 2 && Length(c.front() - c.back()) <= 1e-4f) c.pop_back();
        size_t n = c.size();
        if (n == 0) continue;
        // A contour that shrinks to one point still leaves a dot as wide as the stroke.
        if (n == 1) {
            AddDisc(out, c[0], hw);
            continue;
        }
        size_t segs = closed ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            Vec2 a = c[i], b = c[(i + 1) % n];
            Vec2 d = Normalized(b - a);
            // The direction turned by 90 degrees and scaled to half the width: direction {1, 0} at
            // width 4 gives {0, 2}.
            Vec2 nrm{-d.y * hw, d.x * hw};
            AddPositive(out, {a + nrm, b + nrm, b - nrm, a - nrm});
        }
        for (size_t i = 0; i < n; ++i) {
            bool end = !closed && (i == 0 || i == n - 1);
            if (end) {
                AddDisc(out, c[i], hw);
                continue;
            }
            Vec2 d0 = Normalized(c[i] - c[(i + n - 1) % n]);
            Vec2 d1 = Normalized(c[(i + 1) % n] - c[i]);
            float cross = d0.x * d1.y - d0.y * d1.x;
            float dot = d0.x * d1.x + d0.y * d1.y;
            // The angle between the two segments, from 0 when straight to pi when doubling back.
            // Below 0.02 the gap is negligible (about 0.12 pixels at half width 6), and above 0.5,
            // about 29 degrees, a bevel would look cut off, so a disc rounds the joint.
            float turn = std::atan2(std::fabs(cross), dot);
            if (turn < 0.02f) continue;
            if (turn > 0.5f) {
                AddDisc(out, c[i], hw);
                continue;
            }
            // a gentle bend: a bevel wedge on each side closes the gap between segments
            Vec2 n0{-d0.y * hw, d0.x * hw}, n1{-d1.y * hw, d1.x * hw};
            // Whichever way the path bends, one of the two wedges fills the outer gap. The other
            // adds coverage on the inner side, which the clamp absorbs.
            AddPositive(out, {c[i], c[i] + n0, c[i] + n1});
            AddPositive(out, {c[i], c[i] - n0, c[i] - n1});
        }
    }
    return out;
}

// `in` and `out` must be different buffers, since values already passed are read again when they
// leave the window. With k = 1 the input 0, 3, 0 becomes 1, 1, 1. The stride lets the same code
// run along rows and columns.
void BoxPass(const float* in, float* out, int n, int stride, int k) {
    // running sum over a window of 2k + 1 with zeros outside
    float inv = 1.0f / float(2 * k + 1);
    float sum = 0;
    // Loads just k values, because the main loop adds in[i + k] before it writes out[i].
    for (int i = 0; i < std::min(k, n); ++i) sum += in[size_t(i) * stride];
    for (int i = 0; i < n; ++i) {
        int add = i + k, sub = i - k - 1;
        if (add < n) sum += in[size_t(add) * stride];
        if (sub >= 0) sum -= in[size_t(sub) * stride];
        out[size_t(i) * stride] = sum * inv;
    }
}

}  // namespace

// Sizes below 1 are raised to 1, so the buffer is never empty. w_ and h_ are declared before px_
// and are therefore ready when its size is computed.
Canvas::Canvas(int w, int h)
    : w_(std::max(1, w)), h_(std::max(1, h)), px_(size_t(w_) * h_ * 4, 0.0f) {}

// Replaces the whole buffer, ignoring any clip.
void Canvas::Clear(Color c) {
    float p[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    for (size_t i = 0; i < px_.size(); i += 4)
        for (int j = 0; j < 4; ++j) px_[i + j] = p[j];
}

Mask Canvas::Cover(const Path& p, int pad) const {
    Mask m;
    if (p.Empty()) return m;
    float bx0, by0, bx1, by1;
    p.Bounds(bx0, by0, bx1, by1);
    // The box is cut to the canvas, so a shape hanging over the edge costs only its visible part
    // and one wholly outside returns an empty mask.
    int x0 = std::max(0, static_cast<int>(std::floor(bx0)) - pad);
    int y0 = std::max(0, static_cast<int>(std::floor(by0)) - pad);
    int x1 = std::min(w_, static_cast<int>(std::ceil(bx1)) + 1 + pad);
    int y1 = std::min(h_, static_cast<int>(std::ceil(by1)) + 1 + pad);
    if (x1 <= x0 || y1 <= y0) return m;
    m.x0 = x0;
    m.y0 = y0;
    m.w = x1 - x0;
    m.h = y1 - y0;
    int stride = m.w + 2;
    std::vector<float> acc(size_t(stride) * m.h, 0.0f);
    for (const auto& c : p.Contours()) {
        size_t n = c.size();
        for (size_t i = 0; i < n; ++i) {
            // The modulo closes each contour, so an open path is filled as if its ends were
            // joined.
            Vec2 a = c[i], b = c[(i + 1) % n];
            AccumulateLine(acc.data(), stride, m.h, float(m.w), {a.x - x0, a.y - y0},
                           {b.x - x0, b.y - y0});
        }
    }
    // prefix sums turn the edge areas into coverage; rows are compacted in place from
    // the accumulation stride to the mask's width (each value is read before its slot
    // is written)
    for (int y = 0; y < m.h; ++y) {
        const size_t in = size_t(y) * stride, outRow = size_t(y) * m.w;
        float sum = 0;
        for (int x = 0; x < m.w; ++x) {
            sum += acc[in + x];
            // The absolute value lets either winding fill, and the limit merges overlapping parts
            // that wind alike. Parts wound in opposite directions cancel, which is how holes are
            // made.
            acc[outRow + x] = std::min(1.0f, std::fabs(sum));
        }
    }
    acc.resize(size_t(m.w) * m.h);
    m.cov = std::move(acc);
    return m;
}

Mask Canvas::CoverStroke(const Path& p, float width, bool closed, int pad) const {
    return Cover(StrokePieces(p, width, closed), pad);
}

// The mask keeps its box and whatever spreads past it is lost, so callers ask Cover for padding
// first. A radius of 1.5 rounds to k = 2, and three passes then reach 6 pixels.
void Canvas::Blur(Mask& m, float radius) {
    if (m.Empty() || radius < 0.5f) return;
    // three box passes of half-width k approximate a gaussian of sigma ~ k
    int k = std::max(1, static_cast<int>(std::lround(radius)));
    std::vector<float> tmp(m.cov.size());
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go into tmp and columns come back into the mask, so each pass ends with its result
        // in m.cov.
        for (int y = 0; y < m.h; ++y)
            BoxPass(&m.cov[size_t(y) * m.w], &tmp[size_t(y) * m.w], m.w, 1, k);
        for (int x = 0; x < m.w; ++x) BoxPass(&tmp[x], &m.cov[x], m.h, m.w, k);
    }
}

namespace {

// Blends a row of n premultiplied source colours (or one, when uniform) weighted by
// cov into dst. One instantiation per blend mode keeps the inner loop free of branches.
template <Blend B>
void BlendRow(float* d, const float* src, bool uniform, const float* cov, int n) {
    for (int i = 0; i < n; ++i, d += 4) {
        float c = cov[i];
        if (c <= 0.0f) continue;
        const float* s0 = uniform ? src : src + i * 4;
        // Coverage scales colour and alpha alike, as premultiplied values require.
        float s[4] = {s0[0] * c, s0[1] * c, s0[2] * c, s0[3] * c};
        if constexpr (B == Blend::Normal) {
            float k = 1 - s[3];
            for (int j = 0; j < 4; ++j) d[j] = s[j] + d[j] * k;
        } else if constexpr (B == Blend::Add) {
            for (int j = 0; j < 4; ++j) d[j] = std::min(1.0f, d[j] + s[j]);
        } else if constexpr (B == Blend::Atop) {
            // The destination's alpha stays as it is and also weights the source, so empty pixels
            // receive nothing.
            float da = d[3], k = 1 - s[3];
            for (int j = 0; j < 3; ++j) d[j] = s[j] * da + d[j] * k;
        } else if constexpr (B == Blend::Multiply) {
            float sa = s[3], da = d[3];
            // Where only one layer has paint, that layer's colour passes through; the product
            // counts where both do. Two opaque values of 0.5 give 0.25.
            for (int j = 0; j < 3; ++j) d[j] = s[j] * (1 - da) + d[j] * (1 - sa) + s[j] * d[j];
            d[3] = sa + da - sa * da;
        } else if constexpr (B == Blend::Screen) {
            for (int j = 0; j < 4; ++j) d[j] = s[j] + d[j] - s[j] * d[j];
        } else {
            float k = 1 - s[3];
            for (int j = 0; j < 4; ++j) d[j] *= k;
        }
    }
}

// The mode is chosen once per row, outside the pixel loop.
void BlendRowAny(Blend b, float* d, const float* src, bool uniform, const float* cov, int n) {
    switch (b) {
        // clang-format off
        case Blend::Normal: BlendRow<Blend::Normal>(d, src, uniform, cov, n); break;
        case Blend::Add: BlendRow<Blend::Add>(d, src, uniform, cov, n); break;
        case Blend::Atop: BlendRow<Blend::Atop>(d, src, uniform, cov, n); break;
        case Blend::Multiply: BlendRow<Blend::Multiply>(d, src, uniform, cov, n); break;
        case Blend::Screen: BlendRow<Blend::Screen>(d, src, uniform, cov, n); break;
        case Blend::Erase: BlendRow<Blend::Erase>(d, src, uniform, cov, n); break;
            // clang-format on
    }
}

}  // namespace

// Blends a single pixel without looking at the clip; Shade and Draw multiply it in beforehand.
void Canvas::BlendSpan(float* d, const float s[4], float cov, Blend blend) const {
    BlendRowAny(blend, d, s, true, &cov, 1);
}

// Multiplies the clip into `cov` in place, so the caller must refill that array before the next
// row. Only the top of the stack is read, since PushClip has already folded the outer clips into
// it.
void Canvas::PaintRow(int y, int x, int n, float* cov, const Paint& paint, Blend blend,
                      std::vector<float>& colours) {
    if (!clip_.empty()) {
        const float* crow = &clip_.back()[size_t(y) * w_ + x];
        for (int i = 0; i < n; ++i) cov[i] *= crow[i];
    }
    float* dst = &px_[(size_t(y) * w_ + x) * 4];
    // One sample at a pixel centre serves the whole row when the paint does not vary along it.
    if (paint.RowUniform()) {
        float c[4];
        paint.At(x + 0.5f, y + 0.5f, c);
        BlendRowAny(blend, dst, c, true, cov, n);
        return;
    }
    if (colours.size() < size_t(n) * 4) colours.resize(size_t(n) * 4);
    paint.Row(x, y, n, colours.data());
    BlendRowAny(blend, dst, colours.data(), false, cov, n);
}

void Canvas::FillMask(const Mask& m, const Paint& paint, Blend blend, float opacity, int dx,
                      int dy) {
    if (m.Empty() || opacity <= 0) return;
    int ya = std::max(0, m.y0 + dy), yb = std::min(h_, m.y0 + dy + m.h);
    int xa = std::max(0, m.x0 + dx), xb = std::min(w_, m.x0 + dx + m.w);
    // Must come before the vector is sized: a negative width converted to size_t would ask for an
    // enormous buffer.
    if (xa >= xb) return;
    std::vector<float> cov(size_t(xb - xa)), colours;
    for (int y = ya; y < yb; ++y) {
        // Maps the canvas position back into the mask by undoing the shift and the box's origin.
        const float* mrow = &m.cov[size_t(y - dy - m.y0) * m.w + (xa - dx - m.x0)];
        // the covered span of this row
        int first = 0, last = xb - xa;
        while (first < last && mrow[first] <= 0.0f) ++first;
        while (last > first && mrow[last - 1] <= 0.0f) --last;
        if (first >= last) continue;
        int n = last - first;
        for (int i = 0; i < n; ++i) cov[i] = mrow[first + i] * opacity;
        PaintRow(y, xa + first, n, cov.data(), paint, blend, colours);
    }
}

namespace {
// The box of a path that is one axis-aligned rectangle, the commonest big fill.
bool AxisRect(const Path& p, float& x0, float& y0, float& x1, float& y1) {
    if (p.Contours().size() != 1 || p.Contours()[0].size() != 4) return false;
    const auto& c = p.Contours()[0];
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = c[i], b = c[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return false;
    }
    p.Bounds(x0, y0, x1, y1);
    return x1 > x0 && y1 > y0;
}

float Overlap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}
}  // namespace

void Canvas::Fill(const Path& p, const Paint& paint, Blend blend, float opacity) {
    float rx0, ry0, rx1, ry1;
    if (!AxisRect(p, rx0, ry0, rx1, ry1)) {
        FillMask(Cover(p), paint, blend, opacity);
        return;
    }
    // rectangles need no mask: coverage is the overlap of each pixel with the box
    int xa = std::max(0, static_cast<int>(std::floor(rx0)));
    int xb = std::min(w_, static_cast<int>(std::ceil(rx1)));
    int ya = std::max(0, static_cast<int>(std::floor(ry0)));
    int yb = std::min(h_, static_cast<int>(std::ceil(ry1)));
    if (xa >= xb || ya >= yb || opacity <= 0) return;
    std::vector<float> across(size_t(xb - xa)), cov(size_t(xb - xa)), colours;
    for (int x = xa; x < xb; ++x) across[x - xa] = Overlap(float(x), float(x + 1), rx0, rx1);
    for (int y = ya; y < yb; ++y) {
        // A pixel's coverage is its horizontal overlap times its vertical one, so the columns are
        // computed once. A box ending at y = 1.5 covers row 1 by half.
        float down = Overlap(float(y), float(y + 1), ry0, ry1) * opacity;
        for (int i = 0; i < xb - xa; ++i) cov[i] = across[i] * down;
        PaintRow(y, xa, xb - xa, cov.data(), paint, blend, colours);
    }
}

void Canvas::Stroke(const Path& p, float width, const Paint& paint, Blend blend, float opacity,
                    bool closed) {
    // The stroke is merged into one mask before painting, so translucent paint does not darken
    // where its pieces overlap.
    FillMask(CoverStroke(p, width, closed), paint, blend, opacity);
}

void Canvas::Shadow(const Path& p, Color c, float blur, Vec2 offset, Blend blend) {
    // Leaves room for the blur to fade out: a blur of 2 pads by 7, while its three passes reach 6.
    int pad = static_cast<int>(std::ceil(blur * 3)) + 1;
    Mask m = Cover(p.Transformed(Affine::Translate(offset.x, offset.y)), pad);
    Blur(m, blur);
    FillMask(m, Paint::Solid(c), blend);
}

// Pixels outside the mask stay at zero, so an empty mask hides everything until it is popped.
// Multiplying by the current clip keeps an inner clip within the outer one.
void Canvas::PushClip(const Mask& m) {
    std::vector<float> c(size_t(w_) * h_, 0.0f);
    for (int y = std::max(0, m.y0); y < std::min(h_, m.y0 + m.h); ++y)
        for (int x = std::max(0, m.x0); x < std::min(w_, m.x0 + m.w); ++x)
            c[size_t(y) * w_ + x] = m.At(x, y) * ClipAt(x, y);
    clip_.push_back(std::move(c));
}

void Canvas::PushClip(const Path& p) {
    PushClip(Cover(p));
}

// Does nothing on an empty stack. Each push needs its own pop, or later painting stays cut.
void Canvas::PopClip() {
    if (!clip_.empty()) clip_.pop_back();
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity, Blend blend) {
    int ya = std::max(0, dy), yb = std::min(h_, dy + src.h_);
    int xa = std::max(0, dx), xb = std::min(w_, dx + src.w_);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const float* s = src.Pixel(x - dx, y - dy);
            // A pixel without alpha changes nothing in the other modes, but in Add its colour
            // would still count.
            if (s[3] <= 0 && blend != Blend::Add) continue;
            float c = opacity * ClipAt(x, y);
            if (c <= 0) continue;
            BlendSpan(&px_[(size_t(y) * w_ + x) * 4], s, c, blend);
        }
}

// Scaling the four channels together keeps the colour premultiplied; the clip plays no part.
void Canvas::Fade(float opacity) {
    for (float& v : px_) v *= opacity;
}

Picture Canvas::ToPicture(std::string name, float ppu, float pivotX, float pivotY) const {
    Picture pic;
    pic.name = std::move(name);
    pic.w = w_;
    pic.h = h_;
    pic.pixelsPerUnit = ppu;
    pic.pivotX = pivotX;
    pic.pivotY = pivotY;
    pic.px.resize(size_t(w_) * h_);
    // back to straight alpha; written without branches so the loop vectorises
    const float* p = px_.data();
    Rgba* q = pic.px.data();
    for (size_t i = 0, n = pic.px.size(); i < n; ++i, p += 4) {
        float a = std::min(1.0f, std::max(0.0f, p[3]));
        // Divides by alpha and scales to 8 bits in one factor. The lower limit avoids dividing by
        // zero and touches only pixels whose alpha rounds to 0 anyway. A premultiplied 0.25 at
        // alpha 0.5 gives k = 510 and a stored 128.
        float k = 255.0f / std::max(a, 1.0f / 1024.0f);
        float a8 = a * 255.0f + 0.5f;
        Rgba r = static_cast<Rgba>(std::clamp(p[0] * k, 0.0f, 255.0f) + 0.5f);
        Rgba g = static_cast<Rgba>(std::clamp(p[1] * k, 0.0f, 255.0f) + 0.5f);
        Rgba b = static_cast<Rgba>(std::clamp(p[2] * k, 0.0f, 255.0f) + 0.5f);
        Rgba a8i = static_cast<Rgba>(a8);
        // Fully transparent pixels are stored as 0, with no leftover colour. Otherwise red takes
        // the lowest byte and alpha the highest.
        q[i] = a8i == 0 ? 0u : (r | (g << 8) | (b << 16) | (a8i << 24));
    }
    return pic;
}

}  // namespace velmora::art
