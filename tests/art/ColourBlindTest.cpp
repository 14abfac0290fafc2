// Colour-blind players must be able to tell every jewel from every other. The board is
// looked at through simulations of the three full dichromacies (Machado, Oliveira and
// Fernandes 2009, severity 1, applied in linear RGB). Two jewels of different colours must
// differ in outline, because their colours may merge; jewels that share an outline (a
// colour's plain, bomb, lightning and time jewels) must differ in their marks as the
// colour-blind eye sees them. The colour distances are printed as a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtNames.h"

using namespace velmora;
namespace n = art::names;

namespace {

// --- colour science -------------------------------------------------------------------------
struct Rgb {
    float r = 0, g = 0, b = 0;  // linear light, 0..1
};
struct Lab {
    float L = 0, a = 0, b = 0;
};
using Matrix = std::array<std::array<float, 3>, 3>;

float Linear(float srgb) {
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

Rgb Apply(const Matrix& m, Rgb c) {
    auto row = [&](int i) {
        return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0f, 1.0f);
    };
    return {row(0), row(1), row(2)};
}

// CIE L*a*b* (D65 white) from linear sRGB.
Lab ToLab(Rgb c) {
    float x = 0.4124f * c.r + 0.3576f * c.g + 0.1805f * c.b;
    float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    float z = 0.0193f * c.r + 0.1192f * c.g + 0.9505f * c.b;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    float fx = f(x / 0.95047f), fy = f(y), fz = f(z / 1.08883f);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float DeltaE(Lab p, Lab q) {  // CIE76: about 2.3 is just noticeable, 10 plainly different
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

// --- the jewels as they stand on the board ---------------------------------------------------
const PictureBank& Bank() {
    static PictureBank bank = [] {
        PictureBank b;
        art::PaintAll(b);
        return b;
    }();
    return bank;
}

// One jewel on the dark board square: its silhouette and the colour of every pixel.
struct Seen {
    std::string name;
    int family = 0;           // jewels of one family share an outline on purpose
    int kind = 0;             // 0 plain (also magic and star), 1 bomb, 2 row, 3 column, 4 time
    bool plain = false;       // a plain jewel, the magic jewel or the star
    std::vector<bool> solid;  // alpha above one half
    std::vector<bool> mark;   // where a special's mark (bomb, lightning, clock) is painted
    std::vector<Rgb> colour;  // jewel over the square, linear light
    float alpha = 0;          // summed alpha of the jewel itself, for the mean colour
    Rgb sum;                  // alpha-weighted colour sum
};

float AlphaOf(Rgba c) {
    return (c >> 24) / 255.0f;
}
std::array<float, 3> SrgbOf(Rgba c) {
    return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f};
}

// A picture drawn on the cell at a scale about its centre, as a child sprite is.
struct Layer {
    const Picture* p;
    float scale = 1.0f;
    Rgba At(int x, int y) const {
        float c = p->w * 0.5f;
        int sx = int(std::floor((x + 0.5f - c) / scale + c)),
            sy = int(std::floor((y + 0.5f - c) / scale + c));
        if (sx < 0 || sy < 0 || sx >= p->w || sy >= p->h) return 0;
        return p->px[size_t(sy) * p->w + sx];
    }
};

// The jewel with its overlays, source over (in sRGB, as the renderer blends) on the board
// square. `plainOf` is the colour's plain jewel: where a special differs from it is its mark.
Seen Compose(std::string name, int family, std::vector<Layer> layers,
             const Picture* plainOf = nullptr) {
    const Picture& square = *Bank().Find(n::kBoardSquare[0]);
    const int w = square.w, h = square.h;
    Seen s;
    s.name = std::move(name);
    s.family = family;
    s.solid.assign(size_t(w) * h, false);
    s.mark.assign(size_t(w) * h, false);
    s.colour.resize(size_t(w) * h);
    for (const Layer& l : layers) EXPECT_EQ(l.p->w * l.p->h, w * h) << l.p->name;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            std::array<float, 3> out = SrgbOf(square.px[i]);
            float cover = 0;
            for (size_t k = 0; k < layers.size(); ++k) {
                Rgba c = layers[k].At(x, y);
                float a = AlphaOf(c);
                auto src = SrgbOf(c);
                for (int ch = 0; ch < 3; ++ch) out[ch] = src[ch] * a + out[ch] * (1 - a);
                cover = a + cover * (1 - a);
                if (k > 0 && a > 0.5f) s.mark[i] = true;  // an overlay is a mark
            }
            s.colour[i] = {Linear(out[0]), Linear(out[1]), Linear(out[2])};
            s.solid[i] = cover > 0.5f;
            Rgba own = layers.front().At(x, y);
            if (plainOf) {
                Rgba base = plainOf->px[i];
                auto p = SrgbOf(own), q = SrgbOf(base);
                float diff =
                    std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
                if (std::fabs(AlphaOf(own) - AlphaOf(base)) > 0.25f ||
                    (AlphaOf(own) > 0.5f && diff > 0.25f))
                    s.mark[i] = true;
            }
            auto c = SrgbOf(own);
            float a = AlphaOf(own);
            s.sum.r += Linear(c[0]) * a;
            s.sum.g += Linear(c[1]) * a;
            s.sum.b += Linear(c[2]) * a;
            s.alpha += a;
        }
    return s;
}

// Every jewel a board can hold: seven plain ones, each with its bomb, row and column
// lightning and time mark, then the magic jewel and the collectible star.
const std::vector<Seen>& Jewels() {
    static const std::vector<Seen> all = [] {
        const auto& bank = Bank();
        std::vector<Seen> v;
        for (int c = 0; c < n::kColours; ++c) {
            const Picture* plain = bank.Find(n::kJewel[c]);
            v.push_back(Compose(std::string(n::kJewel[c]), c, {{plain}}));
            v.back().plain = true;
            int kind = 1;
            for (auto special : {n::kJewelBomb[c], n::kJewelRow[c], n::kJewelColumn[c]}) {
                v.push_back(Compose(std::string(special), c, {{bank.Find(special)}}, plain));
                v.back().kind = kind++;
            }
            // the time jewel is the plain one with the clock sprite on it, a little smaller
            v.push_back(Compose(std::string(n::kJewel[c]) + "_time", c,
                                {{plain}, {bank.Find(n::kClockMark), 0.92f}}));
            v.back().kind = 4;
        }
        v.push_back(
            Compose(std::string(n::kJewelMagic), n::kColours, {{bank.Find(n::kJewelMagic)}}));
        v.push_back(
            Compose(std::string(n::kJewelStar), n::kColours + 1, {{bank.Find(n::kJewelStar)}}));
        v[v.size() - 2].plain = v.back().plain = true;
        return v;
    }();
    return all;
}

// Intersection over union of the two silhouettes: 1 for the same outline. Where both carry
// a mark (two clocks, two bombs) the mark is the same for both and hides the outline, so
// those pixels are left out: the outline is told by what is left of it.
float SilhouetteIou(const Seen& a, const Seen& b) {
    int both = 0, any = 0;
    for (size_t i = 0; i < a.solid.size(); ++i) {
        if (a.mark[i] && b.mark[i]) continue;
        both += a.solid[i] && b.solid[i];
        any += a.solid[i] || b.solid[i];
    }
    return any ? float(both) / float(any) : 1.0f;
}

// Share of the two silhouettes' union whose colour, as this eye sees it, differs plainly.
float MarkShare(const Seen& a, const Seen& b, const Matrix& eye) {
    constexpr float kPlain = 20.0f;
    int differ = 0, any = 0;
    for (size_t i = 0; i < a.solid.size(); ++i) {
        if (!a.solid[i] && !b.solid[i]) continue;
        ++any;
        if (DeltaE(ToLab(Apply(eye, a.colour[i])), ToLab(Apply(eye, b.colour[i]))) > kPlain)
            ++differ;
    }
    return any ? float(differ) / float(any) : 0.0f;
}

// Distance between the jewels' mean colours as this eye sees them.
float MeanColourDistance(const Seen& a, const Seen& b, const Matrix& eye) {
    auto mean = [&](const Seen& s) {
        float k = 1.0f / std::max(s.alpha, 1e-6f);
        return ToLab(Apply(eye, {s.sum.r * k, s.sum.g * k, s.sum.b * k}));
    };
    return DeltaE(mean(a), mean(b));
}

// Two outlines count as different below this overlap; a colour's own family shares one.
constexpr float kMaxIou = 0.8f;
// Jewels of one outline must differ plainly over at least this share of their area.
constexpr float kMinMarkShare = 0.06f;

}  // namespace

// The simulation must really take colour away, or the test below would prove nothing:
// neutral greys pass unchanged, and each dichromacy merges the pair it is known to merge.
TEST(ColourBlind, SimulationsKeepGreysAndMergeTheirConfusionPairs) {
    for (const auto& v : kVisions) {
        SCOPED_TRACE(v.name);
        for (float g : {0.0f, 0.2f, 0.5f, 1.0f}) {
            Rgb out = Apply(v.m, {g, g, g});
            EXPECT_NEAR(out.r, g, 1e-4f);
            EXPECT_NEAR(out.g, g, 1e-4f);
            EXPECT_NEAR(out.b, g, 1e-4f);
        }
    }
    struct Case {
        const char* eye;
        Rgb p, q;  // a pair this eye confuses (linear light)
    };
    auto lin = [](std::uint32_t hex) {
        return Rgb{Linear(((hex >> 16) & 0xFF) / 255.0f), Linear(((hex >> 8) & 0xFF) / 255.0f),
                   Linear((hex & 0xFF) / 255.0f)};
    };
    const Case cases[] = {
        {"protanopia", lin(0xB45A00), lin(0x7A7A2E)},    // red-brown against olive
        {"deuteranopia", lin(0xD2691E), lin(0x9A9A3A)},  // orange against olive green
        {"tritanopia", lin(0x3C8CD2), lin(0x50A0A0)},    // blue against teal
        {"deuteranopia", lin(0xE8213B), lin(0x1FC04A)},  // our red and green jewels' bodies
    };
    const Matrix& normal = kVisions[0].m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eye);
        const Vision* v =
            std::find_if(std::begin(kVisions), std::end(kVisions),
                         [&](const Vision& x) { return std::string(x.name) == c.eye; });
        ASSERT_NE(v, std::end(kVisions));
        float seen = DeltaE(ToLab(Apply(normal, c.p)), ToLab(Apply(normal, c.q)));
        float merged = DeltaE(ToLab(Apply(v->m, c.p)), ToLab(Apply(v->m, c.q)));
        EXPECT_LT(merged, seen * 0.5f) << "normal " << seen << ", simulated " << merged;
    }
}

// Jewels that carry the same mark (none, a bomb, a lightning, a clock) are told apart by
// outline alone once their colours merge, so those outlines must differ.
TEST(ColourBlind, JewelsWithTheSameMarkDifferInOutlineAcrossColours) {
    const auto& jewels = Jewels();
    ASSERT_EQ(jewels.size(), size_t(n::kColours * 5 + 2));
    float worst = 0;
    std::string worstPair;
    int pairs = 0;
    for (size_t i = 0; i < jewels.size(); ++i)
        for (size_t j = i + 1; j < jewels.size(); ++j) {
            const Seen &a = jewels[i], &b = jewels[j];
            if (a.family == b.family || a.kind != b.kind) continue;
            ++pairs;
            float iou = SilhouetteIou(a, b);
            EXPECT_LT(iou, kMaxIou) << a.name << " and " << b.name << " share their outline";
            if (iou > worst) worst = iou, worstPair = a.name + " / " + b.name;
        }
    // 9 plain-like jewels and 4 marks on each of 7 colours
    EXPECT_EQ(pairs, 9 * 8 / 2 + 4 * (7 * 6 / 2));
    std::printf(
        "closest outlines among %d pairs with the same mark: %s, overlap %.3f (limit %.2f)\n",
        pairs, worstPair.c_str(), worst, kMaxIou);
}

// For each eye, no two jewels alike: a pair whose outlines overlap (a colour's plain jewel
// and its specials, or a plain jewel and a time jewel of a similar outline) must differ in
// its marks as that eye sees them. The report shows which colours merge for each eye, so
// that those jewels are told by outline alone.
TEST(ColourBlind, EveryPairStaysDistinguishableUnderEachDichromacy) {
    const auto& jewels = Jewels();
    for (const auto& v : kVisions) {
        SCOPED_TRACE(v.name);
        float closestColour = 1e9f, weakestMark = 1e9f;
        std::string closestPair, weakestPair;
        std::vector<std::string> merged;
        for (size_t i = 0; i < jewels.size(); ++i)
            for (size_t j = i + 1; j < jewels.size(); ++j) {
                const Seen &a = jewels[i], &b = jewels[j];
                float iou = SilhouetteIou(a, b);
                if (iou >= kMaxIou) {
                    float mark = MarkShare(a, b, v.m);
                    EXPECT_GT(mark, kMinMarkShare) << a.name << " and " << b.name << " look alike";
                    if (mark < weakestMark)
                        weakestMark = mark, weakestPair = a.name + " / " + b.name;
                }
                if (a.family == b.family) continue;
                float de = MeanColourDistance(a, b, v.m);
                if (de < closestColour) closestColour = de, closestPair = a.name + " / " + b.name;
                // plain jewels only, so each merged colour pair is listed once
                if (de < 10.0f && a.plain && b.plain) {
                    char line[160];
                    std::snprintf(line, sizeof line, "%s / %s (dE %.1f, outline overlap %.2f)",
                                  a.name.c_str(), b.name.c_str(), de, iou);
                    merged.push_back(line);
                }
            }
        std::printf("%-12s closest colours of different jewels: %s, dE %.1f\n", v.name,
                    closestPair.c_str(), closestColour);
        std::printf(
            "%-12s weakest marks between like outlines: %s, %.1f%% of the area differs (limit "
            "%.0f%%)\n",
            v.name, weakestPair.c_str(), weakestMark * 100, kMinMarkShare * 100);
        for (const auto& m : merged)
            std::printf("%-12s   merged colours, told by outline: %s\n", v.name, m.c_str());
    }
}

// The check itself must catch a jewel that differs only in colour. The copy of the red
// heart moves every pixel along the deuteranope's confusion line (the direction their
// simulation maps to nothing), as far as the colour range allows: normal eyes see another
// jewel, a deuteranope the same one, and the check must say so.
TEST(ColourBlind, ACopyThatDiffersOnlyInColourIsCaught) {
    const Matrix& normal = kVisions[0].m;
    const Matrix& deuteranopia = kVisions[2].m;
    const auto& r0 = deuteranopia[0];
    const auto& r1 = deuteranopia[1];
    const Rgb line{r0[1] * r1[2] - r0[2] * r1[1], r0[2] * r1[0] - r0[0] * r1[2],
                   r0[0] * r1[1] - r0[1] * r1[0]};
    auto encode = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        float e = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
        return Rgba(std::lround(e * 255));
    };
    const Picture& red = *Bank().Find(n::kJewel[0]);
    Picture copy = red;
    for (Rgba& c : copy.px) {
        auto s = SrgbOf(c);
        float p[3] = {Linear(s[0]), Linear(s[1]), Linear(s[2])}, d[3] = {line.r, line.g, line.b};
        // the longest step either way along the line that stays inside the colour range
        float up = 1e9f, down = 1e9f;
        for (int k = 0; k < 3; ++k) {
            if (d[k] > 0) up = std::min(up, (1 - p[k]) / d[k]), down = std::min(down, p[k] / d[k]);
            if (d[k] < 0)
                up = std::min(up, p[k] / -d[k]), down = std::min(down, (1 - p[k]) / -d[k]);
        }
        float t = up > down ? up : -down;
        c = (c & 0xFF000000u) | encode(p[0] + t * d[0]) | (encode(p[1] + t * d[1]) << 8) |
            (encode(p[2] + t * d[2]) << 16);
    }
    Seen a = Compose("red heart", 0, {{&red}}), b = Compose("recoloured heart", 1, {{&copy}});
    ASSERT_GE(SilhouetteIou(a, b), kMaxIou);
    EXPECT_GT(MarkShare(a, b, normal), kMinMarkShare);
    EXPECT_LT(MarkShare(a, b, deuteranopia), kMinMarkShare);
    std::printf("recoloured heart: %.1f%% differs for normal eyes, %.1f%% for deuteranopia\n",
                MarkShare(a, b, normal) * 100, MarkShare(a, b, deuteranopia) * 100);
}
