#include "platform/soft/SoftBlit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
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

// A target laid out R, G, B, A (the browser's) ends up as the 0x00RRGGBB one does, byte for
// byte with R and B in each other's place: every way a picture or a colour is drawn, over a
// background of many colours, with odd widths that leave a tail past the four-wide loops.
TEST(SoftBlit, AnRgbaTargetGetsTheSamePixelsWithRAndBTraded) {
    std::vector<std::uint32_t> pic(7 * 5);
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (auto& p : pic) p = next();
    pic[3] |= 0xFF000000u, pic[4] &= 0x00FFFFFFu;  // a solid texel and a clear one
    std::vector<std::uint32_t> solid(7 * 5);
    for (auto& p : solid) p = next() | 0xFF000000u;
    auto swapped = [](std::uint32_t p) {
        return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    };
    struct Case {
        const char* name;
        std::function<void(const Target&)> draw;
    };
    const Rect all{0, 0, 16, 16};
    auto ready = [&](const std::vector<std::uint32_t>& from, bool rgba) {
        std::vector<std::uint32_t> r = from;
        MakeReady(r.data(), r.size(), rgba);
        return r;
    };
    const Case cases[] = {
        {"blended",
         [&](const Target& t) {
             Blit(t, {pic.data(), 7, 5}, {0, 0, 7, 5}, {1, 2, 13, 11}, all, {255, 255, 255, 255},
                  false, false, false);
         }},
        {"tinted and faded, mirrored",
         [&](const Target& t) {
             Blit(t, {pic.data(), 7, 5}, {0, 0, 7, 5}, {0, 0, 15, 9}, all, {200, 90, 30, 170}, true,
                  true, false);
         }},
        {"an opaque copy",
         [&](const Target& t) {
             Blit(t, {solid.data(), 7, 5}, {0, 0, 7, 5}, {2, 3, 7, 5}, all, {255, 255, 255, 255},
                  false, false, true);
         }},
        {"ready, tinted",
         [&](const Target& t) {
             const auto r = ready(pic, t.rgba);
             Blit(t, {r.data(), 7, 5, true}, {0, 0, 7, 5}, {1, 1, 7, 5}, all, {40, 255, 120, 220},
                  false, false, false);
         }},
        {"ready, opaque",
         [&](const Target& t) {
             const auto r = ready(solid, t.rgba);
             Blit(t, {r.data(), 7, 5, true}, {0, 0, 7, 5}, {3, 3, 7, 5}, all, {255, 255, 255, 255},
                  false, false, true);
         }},
        {"turned",
         [&](const Target& t) {
             BlitTurned(t, {pic.data(), 7, 5}, 8.3f, 7.6f, 13, 9, 33.0f, 0.8f, all,
                        {255, 180, 60, 240}, true, false);
         }},
        {"an opaque fill",
         [&](const Target& t) {
             Fill(t, {2, 1, 11, 13}, all, {250, 20, 90, 255});
         }},
        {"a see-through fill",
         [&](const Target& t) {
             Fill(t, {1, 2, 13, 11}, all, {250, 20, 90, 100});
         }},
    };
    for (const Case& c : cases) {
        Canvas words, bytes;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t under = 0xFF000000u | (next() & 0xFFFFFFu);
                words.At(x, y) = under;
                bytes.At(x, y) = swapped(under);
            }
        c.draw(words.target());
        Target t = bytes.target();
        t.rgba = true;
        c.draw(t);
        int differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) differ += bytes.At(x, y) != swapped(words.At(x, y));
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_TRUE(bytes.FrameIntact()) << c.name;
    }
}

// A row is blended four pixels at a time and its last pixels one at a time: the same texel
// over the same pixel must come out the same either way, bit for bit, for every kind of blend
// (clear, solid, see-through texels; plain, tinted, faded; straight or ready pictures; either byte
// order; blended in place or taken from the picture under a cover).
TEST(SoftBlit, FourAtATimeAndOneAtATimeAgreeBitForBit) {
    std::uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const Rgba8 tints[] = {{255, 255, 255, 255},
                           {255, 255, 255, 90},
                           {200, 40, 255, 255},
                           {13, 250, 128, 7},
                           {255, 255, 255, 1}};
    int differ = 0, changed = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::uint32_t texel = next();
        switch (trial % 4) {
            case 0:
                texel |= 0xFF000000u;
                break;  // solid
            case 1:
                texel &= 0x00FFFFFFu;
                break;  // clear
            default:
                break;
        }
        const bool ready = trial % 3 == 0, rgba = trial % 5 == 0;
        const Rgba8 tint = tints[size_t(trial / 4) % std::size(tints)];
        constexpr int kN = 13, kLast = kN - 1;  // three fours and one
        std::vector<std::uint32_t> pic(kN, texel);
        if (ready) MakeReady(pic.data(), pic.size(), rgba);
        const std::uint32_t under = 0xFF000000u | (next() & 0xFFFFFFu);
        const bool fromUnder = trial % 7 < 3;
        std::vector<std::uint32_t> row(kN, fromUnder ? next() : under), below(kN, under);
        Target t{row.data(), kN, kN, 1};
        t.rgba = rgba;
        if (fromUnder) t.from = below.data(), t.fromPitch = kN;
        const bool opaque = (texel >> 24) == 255;
        Blit(t, {pic.data(), kN, 1, ready}, {0, 0, kN, 1}, {0, 0, kN, 1}, {0, 0, kN, 1}, tint,
             false, false, opaque);
        for (int x = 0; x < kLast; ++x) differ += row[size_t(x)] != row[kLast];
        changed += row[kLast] != under;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 1000);  // the blends did something
}

}  // namespace
}  // namespace velmora::soft
