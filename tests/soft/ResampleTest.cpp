// The area-weighted resampler against a plain two-pass reference: every pixel the same, to
// the bit, whether a picture is made whole or a band of rows at a time.
#include "platform/soft/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace velmora::soft {
namespace {

// The straightforward form: every source row across into one buffer, then down; rounding
// with lround.
std::vector<std::uint32_t> Reference(const std::vector<std::uint32_t>& src, int sw, int sh, int dw,
                                     int dh) {
    struct Tap {
        int i;
        float w;
    };
    auto taps = [](int s, int d) {
        std::vector<std::vector<Tap>> out(static_cast<size_t>(d));
        float step = float(s) / float(d);
        for (int o = 0; o < d; ++o) {
            float a = o * step, b = a + step;
            if (step < 1) {
                float c = (o + 0.5f) * step - 0.5f;
                int i0 = int(std::floor(c));
                float f = c - float(i0);
                out[size_t(o)].push_back({std::clamp(i0, 0, s - 1), 1 - f});
                out[size_t(o)].push_back({std::clamp(i0 + 1, 0, s - 1), f});
                continue;
            }
            for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < s; ++i) {
                float w = std::min(b, float(i + 1)) - std::max(a, float(i));
                if (w > 1e-5f) out[size_t(o)].push_back({i, w / step});
            }
        }
        return out;
    };
    auto tx = taps(sw, dw), ty = taps(sh, dh);
    std::vector<float> row(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[size_t(x)]) {
                std::uint32_t p = src[size_t(y) * size_t(sw) + size_t(t.i)];
                float a = float(p >> 24) * t.w;
                acc[0] += float(p & 255) * a;
                acc[1] += float((p >> 8) & 255) * a;
                acc[2] += float((p >> 16) & 255) * a;
                acc[3] += a;
            }
            std::memcpy(&row[(size_t(y) * size_t(dw) + size_t(x)) * 4], acc, sizeof acc);
        }
    std::vector<std::uint32_t> dst(size_t(dw) * size_t(dh));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[size_t(y)]) {
                const float* i = &row[(size_t(t.i) * size_t(dw) + size_t(x)) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += i[k] * t.w;
            }
            std::uint32_t out = 0;
            if (acc[3] > 0.5f) {
                auto ch = [&](float v) {
                    return std::uint32_t(std::clamp(std::lround(v / acc[3]), 0l, 255l));
                };
                std::uint32_t a = std::uint32_t(std::clamp(std::lround(acc[3]), 0l, 255l));
                out = ch(acc[0]) | (ch(acc[1]) << 8) | (ch(acc[2]) << 16) | (a << 24);
            }
            dst[size_t(y) * size_t(dw) + size_t(x)] = out;
        }
    return dst;
}

// Pictures with what resampling meets: clear texels, opaque ones, faint edges, and runs of
// one colour where sums land on halves.
std::vector<std::uint32_t> Texels(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) {
        std::uint32_t r = rng();
        std::uint32_t alpha;
        switch (r % 5) {
            case 0:
                alpha = 0;
                break;
            case 1:
                alpha = 1 + (r >> 8) % 3;
                break;
            case 2:
                alpha = (r >> 8) & 255;
                break;
            default:
                alpha = 255;
                break;
        }
        std::uint32_t rgb = (i / 7) % 3 == 0 ? 0x808080u : (rng() & 0xffffffu);
        px[i] = rgb | (alpha << 24);
    }
    return px;
}

TEST(Resample, MatchesTheTwoPassReferenceBitForBit) {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {480, 800, 1920, 3200},  // a background covering a wide window (a slice of it below)
        {480, 800, 968, 1383},   // the map's tile at 1920 x 1080
        {80, 80, 113, 112},      // a level button, enlarged unevenly
        {220, 84, 178, 76},      // a button shrunk
        {64, 80, 115, 145},      // the marker
        {420, 180, 486, 208},    // the logo
        {7, 9, 3, 2},            // shrunk a lot
        {5, 3, 17, 1},           // across one row
        {1, 1, 4, 4},            // one texel
        {33, 17, 33, 17},        // its own size
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> src = Texels(c.sw, c.sh, unsigned(c.sw * 31 + c.dh));
        // The big case is checked on its top rows only: the reference is slow.
        int dh = std::min(c.dh, 300);
        std::vector<std::uint32_t> want = Reference(src, c.sw, c.sh, c.dw, c.dh);
        want.resize(size_t(c.dw) * size_t(dh));
        std::vector<std::uint32_t> whole(size_t(c.dw) * size_t(c.dh));
        Resample(src.data(), c.sw, c.sh, whole.data(), c.dw, c.dh);
        whole.resize(want.size());
        std::string what = std::to_string(c.sw) + "x" + std::to_string(c.sh) + " -> " +
                           std::to_string(c.dw) + "x" + std::to_string(c.dh);
        size_t differ = 0;
        for (size_t i = 0; i < want.size(); ++i) differ += whole[i] != want[i];
        EXPECT_EQ(differ, 0u) << what;
        // In bands of uneven heights, the same pixels.
        for (int band : {1, 7, 64}) {
            Resampler r(c.sw, c.sh, c.dw, c.dh);
            std::vector<std::uint32_t> banded(size_t(c.dw) * size_t(c.dh), 0xdeadbeefu);
            for (int y = 0; y < dh; y += band) r.Rows(src.data(), banded.data(), y, y + band);
            banded.resize(want.size());
            differ = 0;
            for (size_t i = 0; i < want.size(); ++i) differ += banded[i] != want[i];
            EXPECT_EQ(differ, 0u) << what << " in bands of " << band;
        }
    }
}

// Halves round up, as lround rounds them: a grey of 127.5 made by two texels.
TEST(Resample, AHalfRoundsUp) {
    std::vector<std::uint32_t> src = {0xff000000u | 0x7f7f7fu, 0xff000000u | 0x808080u};
    std::uint32_t out = 0;
    Resample(src.data(), 2, 1, &out, 1, 1);
    EXPECT_EQ(out, 0xff808080u);
    // Clear everywhere stays clear, whatever the colour under it.
    src = {0x00ffffffu, 0x00123456u};
    Resample(src.data(), 2, 1, &out, 1, 1);
    EXPECT_EQ(out, 0u);
}

}  // namespace
}  // namespace velmora::soft
