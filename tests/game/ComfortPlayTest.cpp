// Reduced motion and high-contrast outlines change only pictures: a level played with the
// same inputs gives the same board, score, clock and state in every frame, with or without
// them, while the flash, the spins and the effects really are calmed and the outlines shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "jewels/JewelObj.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"
#include "scenes/ComfortEffects.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

namespace n = art::names;

struct Played {
    std::vector<std::string> frames;  // what the rules hold, frame by frame
    int flashFrames = 0;              // frames in which the red flash showed
    float iconTurn = 0;               // the largest turn of a flying mission icon
    int effectShows = 0;              // effect pictures shown, summed over the frames
    int mostOutlines = 0;
    int moves = 0;
};

std::string Rules(const PlayWorld& w) {
    std::ostringstream s;
    s << w.BoardText() << ' ' << w.Score() << ' ' << w.Clock().GameTime << ' ' << w.Game().GameState
      << ' ' << w.Game().CellNotEmpty;
    return s.str();
}

void Look(PlayWorld& w, Played& p) {
    p.frames.push_back(Rules(w));
    if (GameObject* flash = Engine::Get().Find("RedGlass"))
        if (flash->activeInHierarchy() && flash->Get<UiImage>()->color.a > 0) ++p.flashFrames;
    PictureBank& bank = PictureBank::Get();
    for (Sprite* s : Engine::Get().Sprites()) {
        if (!s || !s->owner()->activeInHierarchy() || s->color.a <= 0) continue;
        const Picture* pic = bank.At(s->picture);
        if (!pic) continue;
        if (pic->name.rfind("fx_", 0) == 0) ++p.effectShows;
        for (auto layer : n::kCellLayer)
            if (pic->name == layer)
                p.iconTurn = std::max(p.iconTurn, std::fabs(s->owner()->transform.localRotation));
    }
    if (ComfortEffects::comfort)
        p.mostOutlines = std::max(p.mostOutlines, ComfortEffects::comfort->OutlinesShown());
}

// Three moves: a prepared line of four, then twice the move the hint search found, each
// followed by two seconds of play and then as long as the search takes.
Played Play(const ComfortSettings& comfort) {
    Played p;
    PlayWorld w(21);
    ComfortEffects::Install().Set(comfort);
    w.StartArcade(PlayWorld::FullMap(2));  // every cell carries a mission layer
    std::string board =
        "0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 2 0 2 0\n3 4 3 4 3 4 3\n0 2 0 1 0 2 0\n"
        "3 4 3 4 1 4 3\n0 2 0 2 1 2 0\n3 4 3 4 1 4 3\n0 2 0 2 0 2 0\n";
    w.Layout(board);  // (3, 4) to the right makes a column of four 1s
    int ax = 3, ay = 4, bx = 4, by = 4;
    for (int move = 0; move < 3; ++move) {
        w.PressCell(ax, ay);
        Look(w, p);
        w.MoveToCell(bx, by);
        Look(w, p);
        w.ReleaseCell(bx, by);
        for (int f = 0; f < 120; ++f) {
            Look(w, p);
            w.Step();
        }
        ++p.moves;
        Supporter& sp = w.Support();
        // the move search runs once the board has settled
        for (int f = 0; f < 300 && !(sp.AvaiableObj[0] && sp.AvaiableObj[1]); ++f) {
            Look(w, p);
            w.Step();
        }
        if (!sp.AvaiableObj[0] || !sp.AvaiableObj[1]) break;
        Vec2 a = sp.AvaiableObj[0]->jewel.JewelPosition, b = sp.AvaiableObj[1]->jewel.JewelPosition;
        ax = int(a.x), ay = int(a.y), bx = int(b.x), by = int(b.y);
    }
    return p;
}

TEST(ComfortPlay, ReducedMotionAndOutlinesLeaveEveryRuleTimingUnchanged) {
    const Played plain = Play({});
    ComfortSettings calm;
    calm.reducedMotion = true;
    ComfortSettings outlined;
    outlined.highContrast = true;
    ComfortSettings both = calm;
    both.highContrast = true;

    ASSERT_EQ(plain.moves, 3);
    // The plain run has what the others must calm, so the comparison means something.
    EXPECT_GT(plain.flashFrames, 0);
    EXPECT_GT(plain.iconTurn, ComfortEffects::kSpinDegrees);
    EXPECT_GT(plain.effectShows, 0);
    EXPECT_EQ(plain.mostOutlines, 0);

    struct Case {
        const char* name;
        ComfortSettings settings;
    };
    for (const Case& c :
         {Case{"reduced motion", calm}, Case{"high contrast", outlined}, Case{"both", both}}) {
        SCOPED_TRACE(c.name);
        const Played run = Play(c.settings);
        std::printf(
            "%-15s %zu frames, flash %d (plain %d), icon turn %.0f (plain %.0f), effects shown %d "
            "(plain %d), outlines %d\n",
            c.name, run.frames.size(), run.flashFrames, plain.flashFrames, run.iconTurn,
            plain.iconTurn, run.effectShows, plain.effectShows, run.mostOutlines);
        ASSERT_EQ(run.frames.size(), plain.frames.size());
        for (size_t i = 0; i < run.frames.size(); ++i)
            ASSERT_EQ(run.frames[i], plain.frames[i]) << "frame " << i;
        if (c.settings.reducedMotion) {
            EXPECT_EQ(run.flashFrames, 0);
            EXPECT_LE(run.iconTurn, ComfortEffects::kSpinDegrees);
            EXPECT_LT(run.effectShows, plain.effectShows);
        } else {
            EXPECT_EQ(run.flashFrames, plain.flashFrames);
        }
        if (c.settings.highContrast) {
            EXPECT_GE(run.mostOutlines, 60);  // about one per jewel on the full board
        } else {
            EXPECT_EQ(run.mostOutlines, 0);
        }
    }
}

// The outline lies outside the jewel: nothing of it covers the jewel's own silhouette, and
// it surrounds the silhouette on every side.
TEST(ComfortPlay, AnOutlineRingsTheJewelFromOutside) {
    Picture drop;
    drop.name = "jewel_2";
    drop.w = drop.h = 48;
    drop.px.assign(48 * 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x - 24) * (x - 24) + (y - 24) * (y - 24) < 18 * 18)
                drop.px[size_t(y) * 48 + x] = MakeRgba(40, 90, 255);
    Picture ring = ComfortEffects::MakeOutline(drop);
    const int m = (ring.w - drop.w) / 2;
    ASSERT_GT(m, 0);
    EXPECT_EQ(ring.name, "jewel_2_outline");
    int dark = 0, light = 0;
    for (int y = 0; y < ring.h; ++y)
        for (int x = 0; x < ring.w; ++x) {
            Rgba c = ring.px[size_t(y) * ring.w + x];
            if ((c >> 24) == 0) continue;
            int dx = x - m - 24, dy = y - m - 24;
            EXPECT_GE(dx * dx + dy * dy, 17 * 17) << x << "," << y;  // never on the jewel
            ((c & 0xFF) > 128 ? light : dark) += 1;
        }
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    // on each side of the jewel, the ring is there
    for (auto [x, y] :
         {std::pair{m + 24, m + 4}, {m + 24, m + 44}, {m + 4, m + 24}, {m + 44, m + 24}})
        EXPECT_GT(ring.px[size_t(y) * ring.w + x] >> 24, 0u) << x << "," << y;
}

}  // namespace
}  // namespace velmora::test
