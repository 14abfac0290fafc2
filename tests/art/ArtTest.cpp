#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "art/Art.h"
#include "art/ArtNames.h"

using namespace velmora;
namespace n = art::names;

namespace {

// Painting everything takes a moment; the tests share one bank.
const PictureBank& Bank() {
    static PictureBank bank = [] {
        PictureBank b;
        art::PaintAll(b);
        return b;
    }();
    return bank;
}

float Alpha(const Picture& p, int x, int y) {
    return (p.px[size_t(y) * p.w + x] >> 24) / 255.0f;
}

// Intersection over union of the pictures' solid parts (alpha above one half).
float Iou(const Picture& a, const Picture& b) {
    int both = 0, any = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            bool pa = Alpha(a, x, y) > 0.5f, pb = Alpha(b, x, y) > 0.5f;
            both += pa && pb;
            any += pa || pb;
        }
    return any ? float(both) / any : 1.0f;
}

// Share of pixels whose colour differs clearly (on a neutral grey backdrop).
float ChangedShare(const Picture& a, const Picture& b) {
    int changed = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            float aa = (a.px[i] >> 24) / 255.0f, ab = (b.px[i] >> 24) / 255.0f;
            float va = ((a.px[i] >> (8 * c)) & 0xFF) * aa + 128 * (1 - aa);
            float vb = ((b.px[i] >> (8 * c)) & 0xFF) * ab + 128 * (1 - ab);
            d += static_cast<int>(std::fabs(va - vb));
        }
        if (d > 90) ++changed;
    }
    return float(changed) / a.px.size();
}

struct Size {
    std::string_view name;
    int w, h;
};

std::vector<Size> ExpectedSizes() {
    std::vector<Size> s;
    auto all = [&](auto& names, int w, int h) {
        for (auto name : names) s.push_back({name, w, h});
    };
    const int t = n::kBorderOut + n::kBorderIn;
    all(n::kJewel, 96, 96);
    all(n::kJewelBomb, 96, 96);
    all(n::kJewelRow, 96, 96);
    all(n::kJewelColumn, 96, 96);
    s.insert(s.end(), {{n::kJewelMagic, 96, 96}, {n::kJewelStar, 96, 96}, {n::kClockMark, 96, 96}});
    all(n::kBoardSquare, 96, 96);
    all(n::kCellLayer, 96, 96);
    s.insert(s.end(), {{n::kCellLock, 96, 96}, {n::kCellIce, 96, 96}, {n::kWhite, 8, 8}});
    s.insert(s.end(), {{n::kBorder[0], 96, t},
                       {n::kBorder[1], 96, t},
                       {n::kBorder[2], t, 96},
                       {n::kBorder[3], t, 96}});
    all(n::kCorner, t, t);
    all(n::kMissionIcon, 64, 64);
    s.insert(s.end(), {{n::kCheck, 48, 48}, {n::kHintArrow, 48, 48}, {n::kSelection, 96, 96}});
    all(n::kFxCrash, 128, 128);
    s.insert(s.end(), {{n::kFxBurst, 128, 128},
                       {n::kFxParticleStar, 32, 32},
                       {n::kFxBolt, 128, 48},
                       {n::kFxArrow, 192, 48},
                       {n::kFxBoom, 192, 192},
                       {n::kFxIceCrash, 128, 128},
                       {n::kFxIceShard, 32, 32},
                       {n::kFxLockCrash, 128, 128},
                       {n::kFxLockPiece, 32, 32},
                       {n::kFxSpecialGlow, 128, 128},
                       {n::kFxStarGlow, 192, 192},
                       {n::kFxRedGlass, 480, 800}});
    s.insert(s.end(), {{n::kEnergyBarFrame, 300, 36},
                       {n::kEnergyBarFill, 288, 24},
                       {n::kTimeBarFrame, 360, 40},
                       {n::kTimeBarFill, 348, 28},
                       {n::kTimeBarWarning, 360, 40},
                       {n::kHudPlate, 200, 64},
                       {n::kLoadingBarFrame, 360, 40},
                       {n::kLoadingBarFill, 348, 28}});
    for (auto b : {n::kButtonGreen, n::kButtonGreenPressed, n::kButtonBlue, n::kButtonBluePressed,
                   n::kButtonOrange, n::kButtonOrangePressed})
        s.push_back({b, 220, 84});
    all(n::kRoundButtons, 80, 80);
    s.insert(s.end(), {{n::kPanel, 440, 600},
                       {n::kPopup, 400, 320},
                       {n::kRibbon, 360, 84},
                       {n::kDotOn, 20, 20},
                       {n::kDotOff, 20, 20},
                       {n::kToggleOn, 96, 48},
                       {n::kToggleOff, 96, 48}});
    all(n::kMapLevel, 80, 80);
    all(n::kStarBadge, 84, 32);
    s.insert(s.end(), {{n::kMapMarker, 64, 80},
                       {n::kMapHardBadge, 40, 40},
                       {n::kStarSmallOn, 28, 28},
                       {n::kStarSmallOff, 28, 28},
                       {n::kStarBigOn, 96, 96},
                       {n::kStarBigOff, 96, 96}});
    all(n::kBgPlay, 480, 800);
    s.insert(s.end(), {{n::kBgHome, 480, 800},
                       {n::kBgLoading, 480, 800},
                       {n::kBgMap, 480, 800},
                       {n::kSplash, 480, 800},
                       {n::kLogo, 420, 180}});
    return s;
}

}  // namespace

TEST(Art, EveryNamedPictureExistsWithItsSizeAndIsNotBlank) {
    const auto& bank = Bank();
    auto sizes = ExpectedSizes();
    EXPECT_EQ(sizes.size(), art::AllPictureNames().size());
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::string(s.name));
        const Picture* p = bank.Find(s.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->w, s.w);
        EXPECT_EQ(p->h, s.h);
        ASSERT_EQ(p->px.size(), size_t(p->w) * p->h);
        EXPECT_EQ(p->pixelsPerUnit, s.name == n::kWhite ? 8.0f : 96.0f);
        // something is drawn, and it is more than one flat colour
        int opaque = 0;
        std::set<Rgba> colours;
        for (Rgba c : p->px) {
            if ((c >> 24) > 128) ++opaque;
            if (colours.size() < 64) colours.insert(c);
        }
        EXPECT_GT(opaque, static_cast<int>(p->px.size() / 200) + 1);
        if (s.name != n::kWhite) {
            EXPECT_GT(colours.size(), 16u);
        }
    }
}

TEST(Art, PaintersProduceExactlyTheirDeclaredPictures) {
    std::vector<std::string> painted;
    for (int g = 0; g < art::GroupCount(); ++g)
        for (const auto& p : art::PaintGroup(g)) painted.push_back(p.name);
    auto names = art::AllPictureNames();
    ASSERT_EQ(painted.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(painted[i], names[i]);
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
}

// Each colour must be told by its outline alone: no two plain jewels share most of it.
TEST(Art, PlainJewelsDifferInOutline) {
    const auto& bank = Bank();
    for (int a = 0; a < n::kColours; ++a)
        for (int b = a + 1; b < n::kColours; ++b) {
            float iou = Iou(*bank.Find(n::kJewel[a]), *bank.Find(n::kJewel[b]));
            EXPECT_LT(iou, 0.8f) << n::kJewel[a] << " vs " << n::kJewel[b];
        }
    // the magic jewel and the star stand apart from every colour too
    for (auto special : {n::kJewelMagic, n::kJewelStar}) {
        for (int c = 0; c < n::kColours; ++c) {
            EXPECT_LT(Iou(*bank.Find(special), *bank.Find(n::kJewel[c])), 0.8f)
                << special << " vs " << c;
        }
    }
}

TEST(Art, SpecialJewelsLookDifferentFromPlainOnesAndEachOther) {
    const auto& bank = Bank();
    for (int c = 0; c < n::kColours; ++c) {
        SCOPED_TRACE(c);
        const Picture& plain = *bank.Find(n::kJewel[c]);
        const Picture* specials[] = {bank.Find(n::kJewelBomb[c]), bank.Find(n::kJewelRow[c]),
                                     bank.Find(n::kJewelColumn[c])};
        for (const Picture* s : specials) EXPECT_GT(ChangedShare(plain, *s), 0.08f) << s->name;
        EXPECT_GT(ChangedShare(*specials[0], *specials[1]), 0.08f);
        EXPECT_GT(ChangedShare(*specials[1], *specials[2]), 0.08f);
        // a special keeps its colour's outline, so it still reads as that colour
        EXPECT_GT(Iou(plain, *specials[0]), 0.9f);
    }
}

TEST(Art, PaintingIsIdempotentAndCanBeSpreadOut) {
    PictureBank bank;
    art::PaintEssentials(bank);
    EXPECT_NE(bank.Find(n::kSplash), nullptr);
    EXPECT_EQ(bank.Find(n::kJewel[0]), nullptr);  // only the splash is painted up front
    int essentials = bank.Count();
    art::PaintEssentials(bank);
    EXPECT_EQ(bank.Count(), essentials);

    EXPECT_TRUE(art::PaintPicture(bank, n::kCellIce));
    EXPECT_NE(bank.Find(n::kCellIce), nullptr);
    EXPECT_NE(bank.Find(n::kCellLock), nullptr);  // painted with its group
    EXPECT_FALSE(art::PaintPicture(bank, "no_such_picture"));

    int steps = 0;
    while (art::PaintNext(bank)) ++steps;
    EXPECT_EQ(steps, art::GroupCount() - 2);
    int all = bank.Count();
    EXPECT_EQ(all, static_cast<int>(art::AllPictureNames().size()));
    int id = bank.Id(n::kJewel[3]);
    art::PaintAll(bank);
    EXPECT_EQ(bank.Count(), all);
    EXPECT_EQ(bank.Revision(id), 0);  // nothing was painted again
}

TEST(Art, ParallelAndBackgroundPaintingGiveTheSamePictures) {
    PictureBank parallel;
    art::PaintAll(parallel, 4);
    PictureBank background;
    art::PaintEssentials(background);
    {
        art::BackgroundPainter painter(background);
        painter.Finish(background);
    }
    const auto& serial = Bank();
    ASSERT_EQ(parallel.Count(), serial.Count());
    ASSERT_EQ(background.Count(), serial.Count());
    for (auto name : art::AllPictureNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(parallel.Find(name)->px, serial.Find(name)->px);
        EXPECT_EQ(background.Find(name)->px, serial.Find(name)->px);
    }
    // ids follow painting order, whatever the threads did
    for (int i = 0; i < serial.Count(); ++i) EXPECT_EQ(parallel.At(i)->name, serial.At(i)->name);
}

TEST(Art, BackgroundPainterCanBeDroppedEarly) {
    PictureBank bank;
    {
        art::BackgroundPainter painter(bank);
        painter.Collect(bank);  // whatever is ready; the rest is abandoned
    }
    art::PaintAll(bank);
    EXPECT_EQ(bank.Count(), static_cast<int>(art::AllPictureNames().size()));
}

// A painter for a few pictures paints their whole groups and nothing else, the same pixels
// as painting on first use; what the bank holds already is not painted again.
TEST(Art, BackgroundPainterForAFewPicturesPaintsOnlyTheirGroups) {
    PictureBank bank;
    art::PaintPicture(bank, n::kMapLevel[0]);  // the map's pieces, already there
    const int pieces = bank.Count();
    const int level = bank.Id(n::kMapLevel[0]);
    {
        art::BackgroundPainter painter(bank, {n::kBgMap, n::kMapMarker});
        painter.Finish(bank);
    }
    EXPECT_EQ(bank.Count(), pieces + 1);  // the tile alone: its group has one picture
    ASSERT_NE(bank.Find(n::kBgMap), nullptr);
    EXPECT_EQ(bank.Find(n::kBgMap)->px, Bank().Find(n::kBgMap)->px);
    EXPECT_EQ(bank.Revision(level), 0);
    EXPECT_EQ(bank.Id(n::kBgHome), -1);  // nothing else (the bank has no source to ask)
    // Nothing left to paint: it finishes at once.
    art::BackgroundPainter none(bank, {n::kBgMap});
    EXPECT_TRUE(none.Collect(bank));
}

// With the game's source behind the bank (pictures painted on first use), the painter does
// not ask it: the caller's thread paints nothing, the worker paints it all.
TEST(Art, BackgroundPainterLeavesTheBanksSourceAlone) {
    PictureBank bank;
    int asked = 0;
    bank.SetSource([&asked](PictureBank& b, std::string_view name) {
        ++asked;
        art::PaintPicture(b, name);
    });
    art::BackgroundPainter painter(bank, {n::kBgMap, n::kMapMarker});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(bank.Count(), 0);
    painter.Finish(bank);
    EXPECT_EQ(asked, 0);
    EXPECT_NE(bank.Held(n::kBgMap), -1);
    EXPECT_NE(bank.Held(n::kMapMarker), -1);
}

// The map tile must continue across its top and bottom edges.
TEST(Art, MapTileStacksWithoutASeam) {
    const Picture& p = *Bank().Find(n::kBgMap);
    double seam = 0, inside = 0;
    for (int x = 0; x < p.w; ++x)
        for (int c = 0; c < 3; ++c) {
            auto at = [&](int y) { return double((p.px[size_t(y) * p.w + x] >> (8 * c)) & 0xFF); };
            seam += std::fabs(at(0) - at(p.h - 1));
            inside += std::fabs(at(p.h / 2) - at(p.h / 2 - 1));
        }
    EXPECT_LT(seam, inside * 1.5 + p.w * 3.0);
}
