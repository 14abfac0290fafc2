/*
 * Builds polygon outlines and the affine maps that move them. The drawing calls append points to
 * the contour returned by Current, which starts a new one when open_ is false, and curves are cut
 * into straight steps on the way in. The shape factories are built on the same calls and wind
 * their outlines clockwise on screen when sizes are positive, so shapes joined with Add merge,
 * while a reversed one cuts a hole. Close only clears open_; it stores no repeated end point.
 */
#include "art/Path.h"

#include <algorithm>
#include <cmath>

namespace velmora::art {

namespace {
constexpr float kPi = 3.14159265358979f;
// Flattening error bound in pixels: below what anti-aliasing can show.
constexpr float kTolerance = 0.08f;

int ArcSteps(float radius, float sweep) {
    if (radius <= kTolerance) return 1;
    // A chord spanning angle s strays from its arc by r * (1 - cos(s / 2)); solving that for
    // kTolerance gives the widest allowed step. Radius 10 gives about 0.253 radians, so a full
    // circle takes 25 steps.
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - kTolerance / radius));
    int n = static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 0.01f)));
    return std::clamp(n, 1, 512);
}

int CurveSteps(float hullLength) {
    // The step count grows with the square root of the control polygon's length: 80 pixels give
    // 0.7 * sqrt(1000), about 22.1, so 23 steps. A zero length still yields one.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(hullLength / kTolerance) * 0.7f)), 1,
                      256);
}
}  // namespace

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
Vec2 Normalized(Vec2 v) {
    float l = Length(v);
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}

Affine Affine::Rotate(float r) {
    float c = std::cos(r), s = std::sin(r);
    return {c, -s, 0, s, c, 0};
}
Affine Affine::RotateAbout(Vec2 o, float r) {
    return Translate(o.x, o.y) * Rotate(r) * Translate(-o.x, -o.y);
}
Affine Affine::ScaleAbout(Vec2 o, float sx, float sy) {
    return Translate(o.x, o.y) * Scale(sx, sy) * Translate(-o.x, -o.y);
}
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + b * o.d, a * o.b + b * o.e, a * o.c + b * o.f + c,
            d * o.a + e * o.d, d * o.b + e * o.e, d * o.c + e * o.f + f};
}

std::vector<Vec2>& Path::Current() {
    if (!open_) {
        contours_.emplace_back();
        open_ = true;
    }
    return contours_.back();
}

Path& Path::MoveTo(Vec2 p) {
    // Clearing the flag first makes Current start a fresh contour even when one is still open.
    open_ = false;
    Current().push_back(p);
    return *this;
}

Path& Path::LineTo(Vec2 p) {
    Current().push_back(p);
    return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
    auto& pts = Current();
    Vec2 s = pts.empty() ? c : pts.back();
    int n = CurveSteps(Length(c - s) + Length(p - c));
    // Starts at 1 because the start point is already the contour's last point; pushing it again
    // would duplicate it.
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        pts.push_back(s * (u * u) + c * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    auto& pts = Current();
    Vec2 s = pts.empty() ? c1 : pts.back();
    int n = CurveSteps(Length(c1 - s) + Length(c2 - c1) + Length(p - c2));
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        pts.push_back(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                      p * (t * t * t));
    }
    return *this;
}

Path& Path::ArcTo(Vec2 o, float r, float a0, float a1) {
    auto& pts = Current();
    int n = ArcSteps(r, a1 - a0);
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / n;
        pts.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
    }
    return *this;
}

Path& Path::Close() {
    open_ = false;
    return *this;
}

Path& Path::Add(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    // Without this a following LineTo would extend the last contour copied from the other path.
    open_ = false;
    return *this;
}

Path& Path::Reverse() {
    for (auto& c : contours_) std::reverse(c.begin(), c.end());
    return *this;
}

Path Path::Transformed(const Affine& m) const {
    Path out = *this;
    for (auto& c : out.contours_)
        for (auto& p : c) p = m(p);
    out.open_ = false;
    return out;
}

void Path::Bounds(float& x0, float& y0, float& x1, float& y1) const {
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (const auto& c : contours_)
        for (const auto& p : c) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // The inverted start values survive only when no point was seen, and are then replaced by
    // zeros.
    if (x0 > x1) x0 = y0 = x1 = y1 = 0;
}

Path Path::Rect(float x, float y, float w, float h) {
    return Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path Path::Circle(Vec2 c, float r) {
    return Ellipse(c, r, r);
}

Path Path::Ellipse(Vec2 c, float rx, float ry) {
    Path p;
    int n = std::max(8, ArcSteps(std::max(rx, ry), 2 * kPi));
    // corners sit slightly outside the true curve so the polygon keeps the ellipse's area
    float k = std::sqrt(2 * kPi / (n * std::sin(2 * kPi / n)));
    rx *= k;
    ry *= k;
    p.MoveTo({c.x + rx, c.y});
    for (int i = 1; i < n; ++i) {
        float a = 2 * kPi * float(i) / n;
        p.LineTo({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return p.Close();
}

Path Path::RoundRect(float x, float y, float w, float h, float r) {
    // Limiting r to half the shorter side keeps opposite corners from overlapping; a 40 by 10 box
    // asked for r = 8 gets 5, a pill. The straight sides come from ArcTo joining one corner to the
    // next.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return Rect(x, y, w, h);
    Path p;
    p.ArcTo({x + w - r, y + r}, r, -kPi / 2, 0);
    p.ArcTo({x + w - r, y + h - r}, r, 0, kPi / 2);
    p.ArcTo({x + r, y + h - r}, r, kPi / 2, kPi);
    p.ArcTo({x + r, y + r}, r, kPi, 1.5f * kPi);
    return p.Close();
}

Path Path::Polygon(const std::vector<Vec2>& pts) {
    Path p;
    if (pts.empty()) return p;
    p.MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) p.LineTo(pts[i]);
    return p.Close();
}

Path Path::RoundPolygon(const std::vector<Vec2>& pts, float r) {
    Path p;
    size_t n = pts.size();
    if (n < 3 || r <= 0) return Polygon(pts);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        Vec2 d0 = Normalized(prev - cur), d1 = Normalized(next - cur);
        float cosang = std::clamp(d0.x * d1.x + d0.y * d1.y, -1.0f, 1.0f);
        float ang = std::acos(cosang);  // interior angle at this corner
        float maxCut = 0.5f * std::min(Length(prev - cur), Length(next - cur));
        // The arc touches both legs at r / tan(ang / 2) from the corner. When that passes half the
        // shorter leg the cut is shortened and rr follows: a square corner with r = 10 and sides
        // of 12 gets cut = 6 and rr = 6, so neighbouring arcs cannot overlap.
        float cut = std::min(r / std::tan(ang / 2), maxCut);
        float rr = cut * std::tan(ang / 2);
        Vec2 a = cur + d0 * cut, b = cur + d1 * cut;
        // The arc's centre lies on the bisector, rr from both legs.
        Vec2 bis = Normalized(d0 + d1);
        float dist = rr / std::sin(ang / 2);
        Vec2 o = cur + bis * dist;
        float a0 = std::atan2(a.y - o.y, a.x - o.x), a1 = std::atan2(b.y - o.y, b.x - o.x);
        // Each atan2 lies within half a turn of zero, so the difference may go the long way round.
        // Angles 3 and -3 give -6, which the loops turn into about 0.283, the short arc.
        float sweep = a1 - a0;
        while (sweep > kPi) sweep -= 2 * kPi;
        while (sweep < -kPi) sweep += 2 * kPi;
        p.ArcTo(o, rr, a0, a0 + sweep);
    }
    return p.Close();
}

std::vector<Vec2> Path::RegularPoints(Vec2 c, float r, int n, float rot) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn puts the first point straight up, since y grows downwards.
        float a = rot - kPi / 2 + 2 * kPi * float(i) / n;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> Path::StarPoints(Vec2 c, float ro, float ri, int n, float rot) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        float a = rot - kPi / 2 + kPi * float(i) / n;
        // Even points take the outer radius and odd ones the inner, so the star begins and is
        // centred on a tip.
        float r = (i % 2) ? ri : ro;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

Path Path::Ring(Vec2 c, float ro, float ri) {
    Path p = Circle(c, ro);
    Path hole = Circle(c, ri);
    p.Add(hole.Reverse());
    return p;
}

float SignedArea(const std::vector<Vec2>& pts) {
    float s = 0;
    // Shoelace sum, with the modulo joining the last point to the first. The corners (0, 0), (2,
    // 0), (2, 1), (0, 1) sum to 4 and give an area of 2.
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5f * s;
}

}  // namespace velmora::art
