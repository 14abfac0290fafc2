/*
 * Checks a software canvas by drawing small shapes and comparing the result with values worked out
 * by hand. Shapes go through two routes: Cover and CoverStroke return a mask of per-pixel coverage
 * that is summed or sampled, while Fill paints colour into the canvas, which is read back as
 * floats or exported as a packed picture. Each test builds its own canvases, so no state passes
 * between tests. Within a test the order of fills and clips matters, because later steps act on
 * what earlier ones left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "art/Canvas.h"

using namespace velmora::art;

namespace {

// With coverage between 0 and 1 per pixel, the sum is the shape's area in square pixels. It is
// summed in double so that thousands of small floats don't lose precision.
float CoveredArea(const Mask& m) {
    double s = 0;
    for (float v : m.cov) s += v;
    return float(s);
}

}  // namespace

// The accumulation rasteriser must give exact areas for convex, concave and holed
// shapes, also when they are placed off the pixel grid or cut by the canvas edge.
TEST(Canvas, CoverageMatchesAreaOfShapes) {
    struct Case {
        const char* name;
        Path path;
        float area;
    };
    const float pi = 3.14159265f;
    // Areas count only what lies on the 64 x 64 canvas: the square at x = -10 keeps 10 of its 20
    // columns, so 200. The star's 0 is overwritten below, before the loop reads it.
    Case cases[] = {
        {"square off grid", Path::Rect(3.3f, 4.7f, 20.5f, 10.25f), 20.5f * 10.25f},
        {"circle", Path::Circle({32.2f, 30.9f}, 17.0f), pi * 17 * 17},
        {"concave L", Path::Polygon({{2, 2}, {40, 2}, {40, 12}, {12.5f, 12}, {12.5f, 50}, {2, 50}}),
         38 * 10 + 10.5f * 38},
        {"ring", Path::Ring({32, 32}, 20, 12), pi * (400 - 144)},
        {"star (concave)", Path::Polygon(Path::StarPoints({32, 32}, 28, 12, 5)), 0},
        {"half outside left", Path::Rect(-10, 10, 20, 20), 10 * 20},
        {"half outside right", Path::Rect(54, 10, 20, 20), 10 * 20},
    };
    // area of a five-pointed star polygon: 10 triangles from the centre
    cases[4].area = 10 * 0.5f * 28 * 12 * std::sin(pi / 5);
    Canvas canvas(64, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mask m = canvas.Cover(c.path);
        // The slack is half a percent plus half a pixel: the first square, area 210.125, may be
        // off by about 1.55.
        EXPECT_NEAR(CoveredArea(m), c.area, c.area * 0.005f + 0.5f);
        for (float v : m.cov) {
            // ASSERT leaves the whole test at the first bad pixel, instead of reporting thousands,
            // so later shapes are then not checked.
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
    }
}

TEST(Canvas, EdgesAreAntiAliasedAndInteriorIsSolid) {
    Canvas canvas(40, 40);
    Mask m = canvas.Cover(Path::Rect(10.5f, 10, 20, 20));
    EXPECT_NEAR(m.At(10, 15), 0.5f, 1e-4f);  // half the pixel is inside
    EXPECT_NEAR(m.At(20, 20), 1.0f, 1e-4f);
    EXPECT_NEAR(m.At(5, 20), 0.0f, 1e-6f);
    EXPECT_NEAR(m.At(30, 20), 0.5f, 1e-4f);  // right edge at 30.5
}

TEST(Canvas, StrokeCoversABandAroundTheOutline) {
    Canvas canvas(64, 64);
    // an open horizontal line of width 6 with round caps: 40 x 6 plus a disc of radius 3
    Path line;
    line.MoveTo({12, 32}).LineTo({52, 32});
    Mask m = canvas.CoverStroke(line, 6.0f, false);
    EXPECT_NEAR(CoveredArea(m), 40 * 6 + 3.14159f * 9, 3.0f);
    EXPECT_NEAR(m.At(30, 32), 1.0f, 1e-3f);
    // The band spans y 29 to 35, so row 40 is well clear of it.
    EXPECT_EQ(m.At(30, 40), 0.0f);
    // a closed square outline: the band is hollow in the middle
    Mask sq = canvas.CoverStroke(Path::Rect(12, 12, 40, 40), 4.0f);
    EXPECT_EQ(sq.At(32, 32), 0.0f);
    // The band reaches 2 to either side of the edge at x = 12, from 10 to 14, so pixel 12 is fully
    // inside.
    EXPECT_NEAR(sq.At(12, 32), 1.0f, 1e-3f);
}

TEST(Canvas, BlendModesCompose) {
    Canvas canvas(8, 8);
    canvas.Fill(Path::Rect(0, 0, 8, 8), Paint::Solid(Hex(0x0000FF)));
    canvas.Fill(Path::Rect(0, 0, 4, 8), Paint::Solid(Hex(0xFF0000, 0.5f)));
    const float* p = canvas.Pixel(1, 1);
    // Half-opaque red over opaque blue leaves 0.5 of each, and alpha 0.5 + 1 * 0.5 = 1.
    EXPECT_NEAR(p[0], 0.5f, 1e-5f);
    EXPECT_NEAR(p[2], 0.5f, 1e-5f);
    EXPECT_NEAR(p[3], 1.0f, 1e-5f);
    // atop leaves transparent pixels untouched
    Canvas holed(8, 8);
    holed.Fill(Path::Rect(0, 0, 4, 8), Paint::Solid(Hex(0xFFFFFF)));
    holed.Fill(Path::Rect(0, 0, 8, 8), Paint::Solid(Hex(0x00FF00)), Blend::Atop);
    EXPECT_NEAR(holed.Pixel(1, 1)[1], 1.0f, 1e-5f);
    EXPECT_NEAR(holed.Pixel(1, 1)[0], 0.0f, 1e-5f);
    EXPECT_EQ(holed.AlphaAt(6, 1), 0.0f);
    // erase cuts alpha away
    holed.Fill(Path::Rect(0, 0, 2, 8), Paint::Solid(Hex(0)), Blend::Erase);
    EXPECT_EQ(holed.AlphaAt(1, 1), 0.0f);
}

TEST(Canvas, ClipLimitsPaintAndNests) {
    Canvas canvas(20, 20);
    canvas.PushClip(Path::Rect(0, 0, 10, 20));
    canvas.PushClip(Path::Rect(0, 0, 20, 10));
    canvas.Fill(Path::Rect(0, 0, 20, 20), Paint::Solid(Hex(0xFFFFFF)));
    EXPECT_EQ(canvas.AlphaAt(5, 5), 1.0f);
    EXPECT_EQ(canvas.AlphaAt(15, 5), 0.0f);
    EXPECT_EQ(canvas.AlphaAt(5, 15), 0.0f);
    // Popping drops only the inner clip; the outer one still limits paint to x below 10.
    canvas.PopClip();
    canvas.Fill(Path::Rect(0, 0, 20, 20), Paint::Solid(Hex(0xFFFFFF)));
    EXPECT_EQ(canvas.AlphaAt(5, 15), 1.0f);
    EXPECT_EQ(canvas.AlphaAt(15, 15), 0.0f);
}

TEST(Canvas, GradientsRunBetweenTheirEnds) {
    Canvas canvas(100, 10);
    canvas.Fill(Path::Rect(0, 0, 100, 10),
                Paint::Linear({0, 0}, {100, 0}, {{0, Hex(0x000000)}, {1, Hex(0xFFFFFF)}}));
    // Colour is expected near the pixel centre's position: 2.5 / 100 gives 0.025.
    EXPECT_LT(canvas.Pixel(2, 5)[0], 0.05f);
    EXPECT_NEAR(canvas.Pixel(50, 5)[0], 0.5f, 0.02f);
    EXPECT_GT(canvas.Pixel(97, 5)[0], 0.95f);
    Canvas radial(41, 41);
    radial.Fill(Path::Rect(0, 0, 41, 41),
                Paint::Radial({20.5f, 20.5f}, 20, {{0, Hex(0xFFFFFF)}, {1, Hex(0x000000)}}));
    EXPECT_GT(radial.Pixel(20, 20)[0], 0.95f);
    // The centre of pixel 0 is 20 from the gradient's centre, just at the last stop.
    EXPECT_LT(radial.Pixel(0, 20)[0], 0.05f);
}

TEST(Canvas, BlurSpreadsButKeepsMass) {
    Canvas canvas(64, 64);
    Mask m = canvas.Cover(Path::Rect(24, 24, 16, 16), 16);
    float before = CoveredArea(m);
    Canvas::Blur(m, 4);
    EXPECT_NEAR(CoveredArea(m), before, before * 0.01f);
    EXPECT_GT(m.At(22, 32), 0.05f);  // the halo reaches outside the square
    EXPECT_LT(m.At(32, 32), 1.0f + 1e-5f);
}

TEST(Canvas, PictureIsStraightAlpha) {
    Canvas canvas(4, 4);
    canvas.Fill(Path::Rect(0, 0, 4, 4), Paint::Solid(Hex(0xFF8000, 0.5f)));
    auto pic = canvas.ToPicture("t");
    // Index 5 is pixel (1, 1) in a picture 4 wide. Red sits in the lowest byte and alpha in the
    // highest.
    velmora::Rgba p = pic.px[5];
    // Red stays 255 at half alpha; premultiplied colour would give about 128.
    EXPECT_EQ(p & 0xFF, 255u);
    EXPECT_NEAR(double((p >> 8) & 0xFF), 128.0, 1.0);
    EXPECT_EQ((p >> 16) & 0xFF, 0u);
    EXPECT_NEAR(double(p >> 24), 128.0, 1.0);
}
