#include "platform/soft/SoftBlit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace velmora::soft {
namespace {

// A small target with a sentinel frame around it: any write outside the 16 x 16 inside shows.
struct Canvas {
    static constexpr int kSide = 16, kPad = 4, kPitch = kSide + 2 * kPad;
    static constexpr std::uint32_t kSentinel = 0x12345678u;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kPitch * kPitch, kSentinel);
    Canvas() {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) At(x, y) = 0xFF000000u;
    }
    std::uint32_t& At(int x, int y) { return px[size_t((y + kPad) * kPitch + x + kPad)]; }
    Target target() { return {&At(0, 0), kPitch, kSide, kSide}; }
    bool FrameIntact() const {
        for (int y = 0; y < kPitch; ++y)
            for (int x = 0; x < kPitch; ++x) {
                bool inside = x >= kPad && x < kPad + kSide && y >= kPad && y < kPad + kSide;
                if (!inside && px[size_t(y * kPitch + x)] != kSentinel) return false;
            }
        return true;
    }
    int Painted() {
        int n = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) n += At(x, y) != 0xFF000000u;
        return n;
    }
};

// A 4 x 4 picture of solid white, half transparent in its last row.
std::vector<std::uint32_t> Picture() {
    std::vector<std::uint32_t> px(16, 0xFFFFFFFFu);
    for (int x = 0; x < 4; ++x) px[size_t(12 + x)] = 0x80FFFFFFu;
    return px;
}

TEST(SoftBlit, ExtremeSizesAndPlacesStayInsideTheTargetAndThePicture) {
    // Rectangles a text picture of any length can ask for: far off, huge, wrapping x + w, a
    // source beyond the picture. The loops used to multiply positions by sizes in 32 bits.
    struct Case {
        const char* name;
        Source src;
        Rect dst;
        bool paints;
    };
    const Case cases[] = {
        {"plain", {0, 0, 4, 4}, {2, 2, 4, 4}, true},
        {"stretched to the whole target", {0, 0, 4, 4}, {0, 0, 16, 16}, true},
        {"200013 px tall, seen near its end", {0, 0, 4, 4}, {0, -199990, 16, 200013}, true},
        {"a side of INT_MAX", {0, 0, 4, 4}, {0, 0, INT_MAX, INT_MAX}, true},
        {"x + w wraps round", {0, 0, 4, 4}, {INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX}, false},
        {"far to the left, ending short of it", {0, 0, 4, 4}, {INT_MIN, 0, INT_MAX, 8}, false},
        {"from INT_MIN over the whole range",
         {0, 0, 4, 4},
         {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX},
         true},
        {"source beyond the picture", {2, 2, 100000, 100000}, {0, 0, 16, 16}, true},
        {"source far outside the picture", {INT_MAX - 1, INT_MAX - 1, 4, 4}, {0, 0, 16, 16}, false},
        {"source of a huge height shown small", {0, 0, 4, INT_MAX}, {0, 0, 16, 16}, true},
        {"negative size", {0, 0, 4, 4}, {0, 0, -5, 16}, false},
    };
    const auto pic = Picture();
    for (const Case& c : cases) {
        for (bool ready : {false, true}) {
            for (bool flip : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (ready ? ", ready" : "") +
                             (flip ? ", mirrored" : ""));
                std::vector<std::uint32_t> texels = pic;
                if (ready) MakeReady(texels.data(), texels.size());
                Canvas canvas;
                Image img{texels.data(), 4, 4, ready};
                const Rect clip{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX};
                Blit(canvas.target(), img, c.src, c.dst, clip, {255, 255, 255, 255}, flip, flip,
                     false);
                EXPECT_TRUE(canvas.FrameIntact());
                EXPECT_EQ(canvas.Painted() > 0, c.paints);
            }
        }
    }
}

TEST(SoftBlit, FillAndTurnedBlitAtExtremesStayInside) {
    Canvas canvas;
    const Rect all{0, 0, 16, 16};
    Fill(canvas.target(), {INT_MAX - 3, 0, INT_MAX, 16}, all, {255, 0, 0, 255});
    EXPECT_EQ(canvas.Painted(), 0);
    Fill(canvas.target(), {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, all, {255, 0, 0, 128});
    EXPECT_EQ(canvas.Painted(), 0);
    Fill(canvas.target(), {-8, -8, INT_MAX, INT_MAX}, all, {255, 0, 0, 255});
    EXPECT_EQ(canvas.Painted(), 16 * 16);
    EXPECT_TRUE(canvas.FrameIntact());

    const auto pic = Picture();
    Image img{pic.data(), 4, 4, false};
    for (float side : {1e30f, 3e9f, 200013.0f}) {
        for (float at : {-1e30f, 8.0f, 1e30f}) {
            Canvas turned;
            BlitTurned(turned.target(), img, at, 8.0f, side, side, 30.0f, 1.0f, all,
                       {255, 255, 255, 255}, false, false);
            EXPECT_TRUE(turned.FrameIntact()) << side << " at " << at;
        }
    }
}

}  // namespace
}  // namespace velmora::soft
