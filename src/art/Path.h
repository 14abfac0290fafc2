#pragma once
#include <vector>

namespace velmora::art {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
Vec2 Lerp(Vec2 a, Vec2 b, float t);
float Length(Vec2 v);
Vec2 Normalized(Vec2 v);

// Row-major 2x3 affine map: x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    static Affine Translate(float tx, float ty) { return {1, 0, tx, 0, 1, ty}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, 0, sy, 0}; }
    static Affine Rotate(float radians);
    static Affine RotateAbout(Vec2 centre, float radians);
    static Affine ScaleAbout(Vec2 centre, float sx, float sy);
    // this after first: (A * B)(p) = A(B(p))
    Affine operator*(const Affine& o) const;
};

// Outlines in pixel coordinates (y grows downwards). Curves are flattened into short
// lines as they are added, so the rasteriser only ever sees closed polygons. Filling uses
// the non-zero rule on the sum of contours: a contour wound against the others cuts a hole.
class Path {
  public:
    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 c, Vec2 p);
    Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    // Circular arc about `centre` from angle a0 to a1 (radians, y down so positive turns
    // clockwise on screen); starts a contour when none is open, else joins with a line.
    Path& ArcTo(Vec2 centre, float radius, float a0, float a1);
    Path& Close();

    Path& Add(const Path& other);
    Path& Reverse();  // reverses every contour: the way to cut holes with Add
    Path Transformed(const Affine& m) const;

    const std::vector<std::vector<Vec2>>& Contours() const { return contours_; }
    bool Empty() const { return contours_.empty(); }
    // x0, y0, x1, y1 of all points; all zero when empty.
    void Bounds(float& x0, float& y0, float& x1, float& y1) const;

    // Shapes. Circles and rounded corners are flattened finely enough for 4x zoom.
    static Path Rect(float x, float y, float w, float h);
    static Path Circle(Vec2 c, float r);
    static Path Ellipse(Vec2 c, float rx, float ry);
    static Path RoundRect(float x, float y, float w, float h, float r);
    static Path Polygon(const std::vector<Vec2>& pts);
    // Corners of `pts` rounded with radius r (clamped to half of each side).
    static Path RoundPolygon(const std::vector<Vec2>& pts, float r);
    // n corners on a circle; rotation 0 puts the first corner straight up.
    static std::vector<Vec2> RegularPoints(Vec2 c, float r, int n, float rotation = 0);
    static std::vector<Vec2> StarPoints(Vec2 c, float rOuter, float rInner, int n,
                                        float rotation = 0);
    // A ring between two circles, the cheapest way to stroke a circle.
    static Path Ring(Vec2 c, float rOuter, float rInner);

  private:
    std::vector<Vec2>& Current();
    std::vector<std::vector<Vec2>> contours_;
    bool open_ = false;
};

// Signed area (positive when clockwise on screen, y down).
float SignedArea(const std::vector<Vec2>& pts);

}  // namespace velmora::art
