// The area-weighted resampler against a plain two-pass reference: every pixel the same, to
// the bit, whether a picture is made whole or a band of rows at a time.
#include "platform/soft/Resample.h"

#include "platform/soft/Shapes.h"
#include "platform/soft/SoftBlit.h"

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

// A picture of such texels, as the bank would hold it.
Picture TestPicture(const char* name, int w, int h, unsigned seed) {
    Picture p;
    p.name = name;
    p.w = w;
    p.h = h;
    p.px = Texels(w, h, seed);
    return p;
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

// The frame a shape's copy is first there, asking once a frame (twice: a second item showing
// the same picture at the same size makes no more of it), and the copy.
std::uint64_t FramesUntilCopy(SteadyCopies& copies, const Picture& p, int w, int h, int turn,
                              std::vector<std::uint32_t>* px, bool* opaque) {
    for (std::uint64_t frame = 1; frame < 400; ++frame) {
        bool made = false;
        const SteadyCopies::Copy* c = copies.Get(p, w, h, turn, frame, &made);
        const SteadyCopies::Copy* again = copies.Get(p, w, h, turn, frame, nullptr);
        EXPECT_EQ(c != nullptr, again != nullptr) << "frame " << frame;
        EXPECT_EQ(made, c != nullptr) << "frame " << frame;
        if (c) {
            *px = c->px;
            *opaque = c->opaque;
            return frame;
        }
    }
    return 0;
}

// A copy too big for one frame is made a band a frame, and is the same picture in the end
// (resampled, premultiplied) as one made at once; a small one comes as soon as its shape is
// steady, as before.
TEST(SteadyCopies, ABigCopyComesABandAFrameAndIsTheSamePicture) {
    struct Case {
        int sw, sh, w, h, turn;
        bool clear;  // with see-through texels
    };
    const Case cases[] = {
        {48, 40, 100, 90, 0, true},        // small: at once
        {480, 800, 1920, 3200, 0, false},  // a background covering a wide window
        {480, 800, 968, 1383, 0, true},
        {120, 200, 1100, 700, 1, false},  // turned a quarter
    };
    std::uint64_t small = 0;
    for (const Case& c : cases) {
        Picture p = TestPicture("test", c.sw, c.sh, unsigned(c.w));
        if (!c.clear)
            for (auto& t : p.px) t |= 0xff000000u;
        SteadyCopies copies;
        std::vector<std::uint32_t> got;
        bool opaque = false;
        std::uint64_t frame = FramesUntilCopy(copies, p, c.w, c.h, c.turn, &got, &opaque);
        ASSERT_NE(frame, 0u);
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        const int rowsPerBand = std::max(1, SteadyCopies::kBandPixels / c.w);
        const std::uint64_t bands = size_t(c.w) * size_t(c.h) <= size_t(SteadyCopies::kBandPixels)
                                        ? 1
                                        : std::uint64_t((c.h + rowsPerBand - 1) / rowsPerBand);
        if (small == 0) small = frame;
        EXPECT_EQ(frame, small + bands - 1) << what;
        // What a copy made at once holds.
        std::vector<std::uint32_t> src = p.px;
        int sw = c.sw, sh = c.sh;
        if (c.turn == 1) {
            src.assign(p.px.size(), 0);
            for (int y = 0; y < c.sh; ++y)
                for (int x = 0; x < c.sw; ++x)
                    src[size_t(c.sw - 1 - x) * size_t(c.sh) + size_t(y)] =
                        p.px[size_t(y) * size_t(c.sw) + size_t(x)];
            std::swap(sw, sh);
        }
        std::vector<std::uint32_t> want(size_t(c.w) * size_t(c.h));
        Resample(src.data(), sw, sh, want.data(), c.w, c.h);
        EXPECT_EQ(opaque, Opaque(want.data(), want.size())) << what;
        MakeReady(want.data(), want.size());
        ASSERT_EQ(got.size(), want.size()) << what;
        EXPECT_TRUE(got == want) << what;
    }
}

// A copy under way that is no longer steady (shown at another size) is not finished; the
// new shape's is made from its own start.
TEST(SteadyCopies, ABigCopyStopsWhenItsShapeDoes) {
    Picture p = TestPicture("test", 480, 800, 7);
    SteadyCopies copies;
    std::uint64_t frame = 1;
    for (; frame < 8; ++frame) EXPECT_EQ(copies.Get(p, 1920, 3200, 0, frame, nullptr), nullptr);
    // Another size from now on: the first one's bands are of no use.
    bool opaque = false;
    SteadyCopies fresh;
    std::vector<std::uint32_t> freshPx;
    std::uint64_t alone = FramesUntilCopy(fresh, p, 1900, 3000, 0, &freshPx, &opaque);
    std::uint64_t after = 0;
    for (std::uint64_t f = 1; f < 400 && !after; ++f) {
        bool made = false;
        if (copies.Get(p, 1900, 3000, 0, frame + f, &made)) after = f;
    }
    EXPECT_EQ(after, alone);
    EXPECT_EQ(copies.Find(1920, 3200, 0, frame + after), nullptr);
    ASSERT_NE(copies.Find(1900, 3000, 0, frame + after), nullptr);
    EXPECT_TRUE(copies.Find(1900, 3000, 0, frame + after)->px == freshPx);
}

// A picture that leaves the screen before its big copy is whole gives the part made back.
TEST(SteadyCopies, ACopyUnderWayIsGivenBackOnceItsPictureIsGone) {
    Picture p = TestPicture("backdrop", 480, 800, 5);
    SteadyCopies copies;
    std::uint64_t frame = 1;
    for (; copies.PendingBytes() == 0 && frame < 20; ++frame)
        EXPECT_EQ(copies.Get(p, 1920, 3200, 0, frame, nullptr), nullptr);
    ASSERT_GT(copies.PendingBytes(), size_t(SteadyCopies::kBandPixels) * 4);
    const std::uint64_t last = frame - 1;  // its last band
    copies.DropStalled(last + 2);          // a frame or two without it: kept
    EXPECT_GT(copies.PendingBytes(), 0u);
    copies.DropStalled(last + 3);
    EXPECT_EQ(copies.PendingBytes(), 0u);
    EXPECT_TRUE(copies.Empty());
}

// Two tiles of one picture a pixel apart in height: both shapes steady in every frame, both
// copies made side by side, each when it would be alone.
TEST(SteadyCopies, TwoBigShapesOfOnePictureAreMadeSideBySide) {
    Picture p = TestPicture("tile", 480, 800, 11);
    std::vector<std::uint32_t> px;
    bool opaque = false;
    SteadyCopies alone;
    const std::uint64_t frames = FramesUntilCopy(alone, p, 968, 1383, 0, &px, &opaque);
    ASSERT_GT(frames, 0u);
    SteadyCopies both;
    std::uint64_t done[2] = {0, 0};
    const int heights[2] = {1383, 1384};
    for (std::uint64_t frame = 1; frame < 100 && !(done[0] && done[1]); ++frame)
        for (int k = 0; k < 2; ++k)
            if (both.Get(p, 968, heights[k], 0, frame, nullptr) && !done[k]) done[k] = frame;
    EXPECT_EQ(done[0], frames);
    EXPECT_EQ(done[1], frames);
    ASSERT_NE(both.Find(968, 1383, 0, frames), nullptr);
    EXPECT_TRUE(both.Find(968, 1383, 0, frames)->px == px);
}

// One painter's pictures share its bands: two big copies under way at once with room for
// one band a frame between them take turns, the first asked for in each frame made as soon
// as alone, the next when it is done (waiting meanwhile without being given back); with
// room for two, each is made as if alone.
TEST(SteadyCopies, PicturesOfOnePainterTakeTurnsAtTheirBands) {
    Picture tile = TestPicture("tile", 480, 800, 3);
    Picture backdrop = TestPicture("backdrop", 480, 800, 4);
    std::vector<std::uint32_t> tilePx, backdropPx;
    bool opaque = false;
    SteadyCopies aloneTile, aloneBackdrop;
    const std::uint64_t tileFrames =
        FramesUntilCopy(aloneTile, tile, 968, 1383, 0, &tilePx, &opaque);
    const std::uint64_t backdropFrames =
        FramesUntilCopy(aloneBackdrop, backdrop, 1920, 3200, 0, &backdropPx, &opaque);
    const std::uint64_t steady =
        tileFrames -
        (1383 + SteadyCopies::kBandPixels / 968 - 1) / (SteadyCopies::kBandPixels / 968) +
        1;  // the frame its first band was made in
    for (int perFrame : {1, 2}) {
        BandBudget bands;
        bands.perFrame = perFrame;
        SteadyCopies tiles, backdrops;
        std::uint64_t done[2] = {0, 0};
        for (std::uint64_t frame = 1; frame < 200 && !(done[0] && done[1]); ++frame) {
            if (tiles.Get(tile, 968, 1383, 0, frame, nullptr, false, &bands) && !done[0])
                done[0] = frame;
            if (backdrops.Get(backdrop, 1920, 3200, 0, frame, nullptr, false, &bands) && !done[1])
                done[1] = frame;
            if (frame % 60 == 0) backdrops.DropStalled(frame);  // as a painter's trim does
        }
        EXPECT_EQ(done[0], tileFrames) << perFrame;
        // Room for both: each as if alone; room for one: the second after the first.
        EXPECT_EQ(done[1],
                  perFrame == 2 ? backdropFrames : tileFrames + (backdropFrames - steady + 1))
            << perFrame;
        ASSERT_NE(backdrops.Find(1920, 3200, 0, done[1]), nullptr);
        EXPECT_TRUE(backdrops.Find(1920, 3200, 0, done[1])->px == backdropPx);
        EXPECT_TRUE(tiles.Find(968, 1383, 0, done[1])->px == tilePx);
    }
}

// The whole copy of `p` at w x h, ready to blend, as a copy made at once holds it.
std::vector<std::uint32_t> WholeCopy(const Picture& p, int w, int h) {
    std::vector<std::uint32_t> px(size_t(w) * size_t(h));
    Resample(p.px.data(), p.w, p.h, px.data(), w, h);
    MakeReady(px.data(), px.size());
    return px;
}

// Each held row of `c` the same, to the bit, as that row of the whole copy, and its clear run
// the same as one worked out on the whole copy's row.
void ExpectRowsOfWhole(const SteadyCopies::Copy& c, const std::vector<std::uint32_t>& whole,
                       const std::string& what) {
    const int w = c.shape.w;
    ASSERT_EQ(c.px.size() % size_t(w), 0u) << what;
    ASSERT_LE(c.RowTo(), c.shape.h) << what;
    const size_t rows = size_t(c.RowTo() - c.rowFrom);
    ASSERT_EQ(c.clearFrom.size(), rows) << what;
    ASSERT_EQ(c.clearTo.size(), rows) << what;
    for (int y = c.rowFrom; y < c.RowTo(); ++y) {
        const std::uint32_t* want = whole.data() + size_t(y) * size_t(w);
        const std::uint32_t* got = c.px.data() + size_t(y - c.rowFrom) * size_t(w);
        ASSERT_EQ(std::memcmp(want, got, size_t(w) * 4), 0) << what << " row " << y;
        int best = 0, bestFrom = 0;
        for (int x = 0; x < w;) {
            if ((want[x] >> 24) != 0) {
                ++x;
                continue;
            }
            int from = x;
            while (x < w && (want[x] >> 24) == 0) ++x;
            if (x - from > best) best = x - from, bestFrom = from;
        }
        if (c.opaque) {
            EXPECT_EQ(best, 0) << what << " row " << y;
        }
        EXPECT_EQ(c.clearFrom[size_t(y - c.rowFrom)], bestFrom) << what << " row " << y;
        EXPECT_EQ(c.clearTo[size_t(y - c.rowFrom)], bestFrom + best) << what << " row " << y;
    }
}

// A big copy is made of only the rows that show, each the same as in the whole copy; as the
// picture scrolls it grows by the rows that come into view, there in the same frame, and a
// jump of more than a band's rows makes it again (given back, stretched meanwhile) for the
// rows then in view, still each the same as the whole copy's.
TEST(SteadyCopies, ACopyOfTheRowsInViewHoldsTheWholeCopysRows) {
    struct Case {
        int sw, sh, w, h;
        bool clear;
        RowRange first;
        int scroll[4];  // rows the view moves by, one step a frame
        int jump;       // then at once
    };
    const Case cases[] = {
        {480, 800, 1920, 3200, false, {1060, 2140}, {7, -13, 61, -140}, 1500},
        {361, 613, 1367, 2311, true, {0, 767}, {3, 29, 133, 1}, 900},  // odd scales, at the top
        {480, 800, 968, 1383, true, {617, 1383}, {-1, -37, -120, 9}, -600},  // at the bottom
    };
    for (const Case& c : cases) {
        Picture p = TestPicture("backdrop", c.sw, c.sh, unsigned(c.w + c.h));
        if (!c.clear)
            for (auto& t : p.px) t |= 0xff000000u;
        const std::vector<std::uint32_t> whole = WholeCopy(p, c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        SteadyCopies copies;
        RowRange shown = c.first;
        std::uint64_t frame = 1;
        const SteadyCopies::Copy* got = nullptr;
        for (; frame < 100 && !got; ++frame) {
            bool dropped = false;
            got = copies.Get(p, c.w, c.h, 0, frame, nullptr, false, nullptr, shown, &dropped);
            EXPECT_FALSE(dropped) << what;
        }
        ASSERT_NE(got, nullptr) << what;
        EXPECT_EQ(got->rowFrom, shown.from) << what;
        EXPECT_EQ(got->RowTo(), shown.to) << what;
        ExpectRowsOfWhole(*got, whole, what + " first");
        for (int step : c.scroll) {
            const int rows = shown.to - shown.from;
            shown.from = std::clamp(shown.from + step, 0, c.h - rows);
            shown.to = shown.from + rows;
            bool dropped = false;
            got = copies.Get(p, c.w, c.h, 0, frame++, nullptr, false, nullptr, shown, &dropped);
            ASSERT_NE(got, nullptr) << what << " scrolled by " << step;
            EXPECT_FALSE(dropped) << what;
            EXPECT_LE(got->rowFrom, shown.from) << what;
            EXPECT_GE(got->RowTo(), shown.to) << what;
            ExpectRowsOfWhole(*got, whole, what + " scrolled by " + std::to_string(step));
        }
        const int rows = shown.to - shown.from;
        shown.from = std::clamp(shown.from + c.jump, 0, c.h - rows);
        shown.to = shown.from + rows;
        bool dropped = false;
        EXPECT_EQ(copies.Get(p, c.w, c.h, 0, frame++, nullptr, false, nullptr, shown, &dropped),
                  nullptr)
            << what;
        EXPECT_TRUE(dropped) << what;
        got = nullptr;
        for (std::uint64_t until = frame + 100; frame < until && !got; ++frame)
            got = copies.Get(p, c.w, c.h, 0, frame, nullptr, false, nullptr, shown, nullptr);
        ASSERT_NE(got, nullptr) << what << " after the jump";
        EXPECT_LE(got->rowFrom, shown.from) << what;
        EXPECT_GE(got->RowTo(), shown.to) << what;
        EXPECT_LT(got->px.size(), whole.size()) << what;
        ExpectRowsOfWhole(*got, whole, what + " after the jump");
    }
}

// A picture drawn from a copy of only the rows in view leaves in the target exactly what
// the whole copy leaves, upright or upside down (a flip, a half turn), at odd offsets,
// blended (see-through texels, a fade) or copied.
TEST(SteadyCopies, DrawnFromTheRowsInViewItIsTheSameAsFromTheWholeCopy) {
    struct Case {
        float cx, cy;  // centre of a 1367 x 2311 picture on a 1280 x 720 target
        bool flipX, flipY;
        float rotation, alpha;
        bool clear;
    };
    const Case cases[] = {
        {640, 1155.5f, false, false, 0, 1, false},     // top row on the target's top
        {640.5f, -301.3f, false, false, 0, 1, true},   // far below its top
        {611, 377, false, true, 0, 1, true},           // flipped, the middle showing
        {660, 1500.7f, true, false, 180, 0.6f, true},  // a half turn, faded
        {700, -1000, false, true, 0, 1, false},        // its bottom rows
    };
    const int W = 1280, H = 720, w = 1367, h = 2311;
    Picture p = TestPicture("backdrop", 361, 613, 21);
    for (const Case& c : cases) {
        Picture pic = p;
        if (!c.clear)
            for (auto& t : pic.px) t |= 0xff000000u;
        const PictureKind kind = KindOf(pic);
        DrawItem d;
        d.cx = c.cx, d.cy = c.cy, d.w = float(w), d.h = float(h);
        d.rotation = c.rotation, d.flipX = c.flipX, d.flipY = c.flipY;
        d.color = {1, 1, 1, c.alpha};
        int sw = 0, sh = 0, quarter = 0;
        ASSERT_TRUE(CopyShape(d, pic, kind, &sw, &sh, &quarter));
        const RowRange shown = CopyRowsShown(d, quarter, sh, {0, 0, W, H});
        SteadyCopies whole, part;
        for (std::uint64_t frame = 1; frame < 100; ++frame) {
            whole.Get(pic, sw, sh, quarter, frame, nullptr);
            part.Get(pic, sw, sh, quarter, frame, nullptr, false, nullptr, shown);
        }
        ASSERT_NE(whole.Find(sw, sh, quarter, 100), nullptr);
        const SteadyCopies::Copy* held = part.Find(sw, sh, quarter, 100);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->RowTo() - held->rowFrom, shown.to - shown.from);
        EXPECT_LT(held->px.size(), size_t(sw) * size_t(sh));
        std::vector<std::uint32_t> a(size_t(W) * size_t(H), 0xff203040u), b = a;
        const Target ta{a.data(), W, W, H}, tb{b.data(), W, W, H};
        DrawPicture(ta, d, pic, kind, &whole, 100, {0, 0, W, H});
        DrawPicture(tb, d, pic, kind, &part, 100, {0, 0, W, H});
        EXPECT_TRUE(a == b) << c.cx << "," << c.cy;
        // And what a cover drawn from it leaves as it is.
        std::vector<Span> runsA(size_t(H), Span{-(1 << 30), 1 << 30}), runsB = runsA;
        ASSERT_TRUE(NarrowToClear(d, pic, kind, &whole, 100, 0, runsA));
        ASSERT_TRUE(NarrowToClear(d, pic, kind, &part, 100, 0, runsB));
        for (int y = 0; y < H; ++y) {
            EXPECT_EQ(runsA[size_t(y)].from, runsB[size_t(y)].from) << y;
            EXPECT_EQ(runsA[size_t(y)].to, runsB[size_t(y)].to) << y;
        }
    }
}

// The copy of `p` at w x h asked for in every frame from `frame` on until it is made; the
// frame after.
std::uint64_t MakeCopy(SteadyCopies& copies, const Picture& p, int w, int h, std::uint64_t frame) {
    for (std::uint64_t until = frame + 100; frame < until; ++frame)
        if (copies.Get(p, w, h, 0, frame, nullptr)) return frame + 1;
    ADD_FAILURE() << w << "x" << h << " never made";
    return frame;
}

// The window resized: the big copy at the new size takes the place of the copies at sizes
// no longer shown, but not of one still shown beside it (two tiles a pixel apart).
TEST(SteadyCopies, ABigCopyAtANewSizeGivesBackTheSizesNoLongerShown) {
    Picture p = TestPicture("backdrop", 240, 400, 9);
    SteadyCopies copies;
    std::uint64_t frame = MakeCopy(copies, p, 480, 800, 1);
    frame = MakeCopy(copies, p, 100, 90, frame);  // small: the big one stays beside it
    EXPECT_NE(copies.Find(480, 800, 0, frame), nullptr);
    // Shown at 1366 x 768 from now on, and at 1366 x 769 beside it.
    for (; !copies.Find(1366, 768, 0, frame); ++frame) {
        copies.Get(p, 1366, 768, 0, frame, nullptr);
        copies.Get(p, 1366, 769, 0, frame, nullptr);
        ASSERT_LT(frame, 400u);
    }
    EXPECT_EQ(copies.Find(480, 800, 0, frame), nullptr);
    EXPECT_EQ(copies.Find(100, 90, 0, frame), nullptr);
    frame = MakeCopy(copies, p, 1366, 769, frame);
    EXPECT_NE(copies.Find(1366, 768, 0, frame), nullptr);  // both shapes kept
    EXPECT_EQ(copies.Count(), 2u);
}

// Against a budget, copies of kHeldPixels or more drawn since a frame are left out, the
// others counted and given back least recently drawn first.
TEST(SteadyCopies, CopiesAsBigAsTheBudgetDrawnLatelyAreNotCounted) {
    const int w = 1920, h = SteadyCopies::kHeldPixels / 1920 + 1;  // just past kHeldPixels
    Picture p = TestPicture("glass", 480, 800, 13);
    SteadyCopies copies;
    std::uint64_t frame = MakeCopy(copies, p, 300, 200, 1);  // small, shown beside it
    const std::uint64_t bigFrom = frame;
    for (; !copies.Find(w, h, 0, frame); ++frame) {
        copies.Get(p, 300, 200, 0, frame, nullptr);
        copies.Get(p, w, h, 0, frame, nullptr);
        ASSERT_LT(frame, 400u);
    }
    copies.Get(p, w, h, 0, frame++, nullptr);  // the big one drawn last
    const size_t small = 300 * 200 * 4, big = size_t(w) * size_t(h) * 4;
    struct Case {
        std::uint64_t since;
        size_t bytes;
        int oldestW;
    };
    const Case cases[] = {
        {~std::uint64_t(0), small + big, 300},  // everything
        {bigFrom, small, 300},                  // the big one drawn since: left out
        {frame + 1, small + big, 300},          // not drawn since: counted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copies.Bytes(c.since), c.bytes) << c.since;
        ASSERT_NE(copies.Oldest(c.since), nullptr);
        EXPECT_EQ(copies.Oldest(c.since)->shape.w, c.oldestW) << c.since;
    }
    copies.DropOldest(bigFrom);  // the small one
    EXPECT_EQ(copies.Bytes(bigFrom), 0u);
    EXPECT_EQ(copies.Oldest(bigFrom), nullptr);
    copies.DropOldest(bigFrom);  // nothing counted: nothing given back
    EXPECT_EQ(copies.Bytes(), big);
}

}  // namespace
}  // namespace velmora::soft
