#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "art/Color.h"
#include "art/Path.h"

namespace velmora::art {

// A colour stop of a gradient: position 0..1 and colour.
struct Stop {
    float t;
    Color c;
};

// What a shape is filled with. Gradients are baked into a 256-entry table of
// premultiplied colours so filling costs one lookup per pixel.
class Paint {
  public:
    enum class Kind { Solid, Linear, Radial, Conic, Custom };

    static Paint Solid(Color c);
    // From p0 (t = 0) to p1 (t = 1), constant beyond.
    static Paint Linear(Vec2 p0, Vec2 p1, std::initializer_list<Stop> stops);
    // Distance from the centre: t = 1 at radius (rx across, ry down) and beyond.
    static Paint Radial(Vec2 centre, float rx, float ry, std::initializer_list<Stop> stops);
    static Paint Radial(Vec2 centre, float r, std::initializer_list<Stop> stops) {
        return Radial(centre, r, r, stops);
    }
    // Angle around the centre: t runs 0..1 once round, starting at `start` radians.
    static Paint Conic(Vec2 centre, float start, std::initializer_list<Stop> stops);
    // Any colour function of the pixel centre; slower, for textures.
    static Paint Custom(std::function<Color(float x, float y)> fn);

    Kind kind() const { return kind_; }
    // Premultiplied colour at the centre of pixel (x, y).
    void At(float x, float y, float out[4]) const;
    // Premultiplied colours of n pixels of row y from column x0 on (4 floats each).
    void Row(int x0, int y, int n, float* out) const;
    // True when every pixel gets the same colour (fast path).
    bool Uniform() const { return kind_ == Kind::Solid; }
    // True when every pixel of a row gets the same colour (solid, or a vertical gradient).
    bool RowUniform() const { return Uniform() || (kind_ == Kind::Linear && dx_ == 0.0f); }

  private:
    void Bake(std::initializer_list<Stop> stops);
    Kind kind_ = Kind::Solid;
    std::array<float, 4> solid_{};
    // gradient geometry: linear uses (ox, oy) and (dx, dy) scaled by 1/|d|^2;
    // radial uses centre and 1/rx, 1/ry; conic uses centre and start angle
    float ox_ = 0, oy_ = 0, dx_ = 0, dy_ = 0;
    std::shared_ptr<std::array<float, 256 * 4>> lut_;
    std::shared_ptr<std::function<Color(float, float)>> fn_;
};

}  // namespace velmora::art
