#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "art/Color.h"
#include "art/Paint.h"
#include "art/Path.h"
#include "platform/render/Picture.h"

namespace velmora::art {

// How a painted colour meets what is already there (all on premultiplied colour).
enum class Blend {
    Normal,    // source over
    Add,       // light: glows, sparkles
    Atop,      // only where the canvas already has paint: shading inside a shape
    Multiply,  // shade
    Screen,    // soft light
    Erase,     // cut away by the source's alpha
};

// Exact area coverage of a shape over a box of canvas pixels (0..1 per pixel).
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> cov;  // w * h, row by row
    bool Empty() const { return w <= 0 || h <= 0; }
    float At(int x, int y) const {
        x -= x0;
        y -= y0;
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : cov[size_t(y) * w + x];
    }
};

// A small anti-aliased software painter. Shapes are rasterised by accumulating the
// signed area each edge covers in each pixel, which gives exact coverage for any
// polygon, convex or not, in one pass and without supersampling. Colour is kept
// premultiplied in floats until the picture is taken out.
class Canvas {
  public:
    Canvas(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }
    void Clear(Color c = {0, 0, 0, 0});

    // Coverage of a filled shape; `pad` grows the box (room for a blur).
    Mask Cover(const Path& p, int pad = 0) const;
    // Coverage of a stroke of the given width with round joins (and round caps when
    // the outline is open).
    Mask CoverStroke(const Path& p, float width, bool closed = true, int pad = 0) const;
    // Gaussian-like blur (three box passes) with roughly this radius in pixels.
    static void Blur(Mask& m, float radius);

    void Fill(const Path& p, const Paint& paint, Blend blend = Blend::Normal, float opacity = 1.0f);
    void Stroke(const Path& p, float width, const Paint& paint, Blend blend = Blend::Normal,
                float opacity = 1.0f, bool closed = true);
    void FillMask(const Mask& m, const Paint& paint, Blend blend = Blend::Normal,
                  float opacity = 1.0f, int dx = 0, int dy = 0);
    // A soft shadow of the shape (blurred, offset, one colour); also serves as a glow
    // with offset 0 and Blend::Add or Screen.
    void Shadow(const Path& p, Color c, float blur, Vec2 offset = {0, 0},
                Blend blend = Blend::Normal);

    // Per-pixel painting over a box: fn gets the pixel centre, sets the colour and
    // returns the coverage. For shapes best described by a distance (board frames).
    template <class Fn>  // float fn(float x, float y, Color& c)
    void Shade(int x0, int y0, int x1, int y1, Fn&& fn, Blend blend = Blend::Normal) {
        x0 = std::max(0, x0);
        y0 = std::max(0, y0);
        x1 = std::min(w_, x1);
        y1 = std::min(h_, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color c;
                float cov = fn(x + 0.5f, y + 0.5f, c) * ClipAt(x, y);
                if (cov <= 0) continue;
                float col[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                BlendSpan(&px_[(size_t(y) * w_ + x) * 4], col, std::min(1.0f, cov), blend);
            }
    }

    // Later painting only shows inside the shape (clips nest by multiplying).
    void PushClip(const Path& p);
    void PushClip(const Mask& m);
    void PopClip();

    // Composite another canvas with its top-left corner at (dx, dy).
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f, Blend blend = Blend::Normal);
    // Multiply the alpha of every pixel (fading a whole picture).
    void Fade(float opacity);

    // Premultiplied pixel access for tests and compositing.
    const float* Pixel(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }
    float AlphaAt(int x, int y) const { return px_[(size_t(y) * w_ + x) * 4 + 3]; }

    // Straight 8-bit picture for the bank.
    Picture ToPicture(std::string name, float pixelsPerUnit = 96.0f, float pivotX = 0.5f,
                      float pivotY = 0.5f) const;

  private:
    void BlendSpan(float* dst, const float src[4], float cov, Blend blend) const;
    // Paints n pixels of row y from column x with the given coverage (clip applied here).
    // `colours` is scratch room for 4 * n floats.
    void PaintRow(int y, int x, int n, float* cov, const Paint& paint, Blend blend,
                  std::vector<float>& colours);
    float ClipAt(int x, int y) const {
        return clip_.empty() ? 1.0f : clip_.back()[size_t(y) * w_ + x];
    }

    int w_, h_;
    std::vector<float> px_;                 // w * h * 4 premultiplied
    std::vector<std::vector<float>> clip_;  // stack of full-size coverage
};

}  // namespace velmora::art
