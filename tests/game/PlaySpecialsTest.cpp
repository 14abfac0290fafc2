// What special jewels do when they go, and what two specials do when swapped together.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "level/TimerUpdate.h"
#include "platform/core/Time.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

int CountJewels(const PlayWorld& w) {
    int n = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) n += w.JewelAt(x, y) != nullptr;
    return n;
}

std::string MapWith(std::vector<std::tuple<int, int, int>> codes) {
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    for (auto [x, y, c] : codes) rows[8 - y][x] = c;
    return PlayWorld::MapRows(rows);
}

TEST(Bomb, InACornerRemovesOnlyItsThreeNeighbours) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{0, 0, "0b"}}));
    w.Jewel(0, 0).Destroy();
    w.Advance(0.21f);
    EXPECT_EQ(CountJewels(w), 63 - 4);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}})
        EXPECT_EQ(w.JewelAt(x, y), nullptr);
    EXPECT_EQ(w.CountObjectsNamed("Boom"), 1);
}

// The blast takes every neighbour but the star, wherever it stands around the bomb: a
// star taken would leave the level unwinnable.
TEST(Bomb, NeverTakesTheStar) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            SCOPED_TRACE("star at (" + std::to_string(3 + dx) + ", " + std::to_string(4 + dy) +
                         ")");
            PlayWorld w;
            w.StartArcade(PlayWorld::FullMap(1));
            w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "0b"}, {3 + dx, 4 + dy, "S"}}));
            JewelObj* star = w.JewelAt(3 + dx, 4 + dy);
            w.Jewel(3, 4).Destroy();
            w.Advance(0.21f);
            EXPECT_EQ(w.JewelAt(3 + dx, 4 + dy), star);
            EXPECT_FALSE(star->IsRemoved());
            EXPECT_EQ(CountJewels(w), 63 - 8);  // the bomb and its seven other neighbours
        }
}

TEST(Bomb, TakesCoveredJewelsAndPeelsTheirLayer) {
    PlayWorld w;
    w.StartArcade(MapWith({{4, 5, 35}}));  // two layers under ice, diagonal to the bomb
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "0b"}}));
    w.Jewel(3, 4).Destroy();
    w.Advance(0.21f);
    EXPECT_EQ(w.JewelAt(4, 5), nullptr);
    EXPECT_EQ(w.Cell(4, 5).cell.CellType, 2);
}

TEST(RowLightning, StripsACoverLeavesTheStarAndTakesTheRest) {
    PlayWorld w;
    w.StartArcade(MapWith({{3, 4, 15}}));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{0, 4, "1h"}, {5, 4, "S"}}));
    JewelObj* iced = w.JewelAt(3, 4);
    w.Jewel(0, 4).Destroy();
    w.Advance(0.21f);
    EXPECT_EQ(w.JewelAt(3, 4), iced);
    EXPECT_EQ(w.Cell(3, 4).cell.CellEffect, 0);
    EXPECT_EQ(w.TypeAt(5, 4), JewelKinds::STAR);
    for (int x : {0, 1, 2, 4, 6}) EXPECT_EQ(w.JewelAt(x, 4), nullptr) << x;
    EXPECT_NE(w.JewelAt(2, 3), nullptr);
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 1);
    EXPECT_EQ(w.CountObjectsNamed("IceCrash"), 1);
}

TEST(ColumnLightning, SweepsItsColumnButItsOwnRow) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{2, 5, "1v"}}));
    w.Jewel(2, 5).Destroy();
    w.Advance(0.21f);
    for (int y = 0; y < 9; ++y) EXPECT_EQ(w.JewelAt(2, y), nullptr) << y;
    EXPECT_EQ(CountJewels(w), 63 - 9);
}

TEST(Combination, TwoLightningsSweepOneRowAndOneColumnThroughTheDraggedJewel) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "1h"}, {4, 4, "2v"}}));
    w.DragCell(3, 4, 4, 4);
    // Column 4 and row 4 through (4, 4), the dragged jewel's new cell, and both jewels.
    for (int y = 0; y < 9; ++y) EXPECT_EQ(w.JewelAt(4, y), nullptr) << y;
    for (int x = 0; x < 7; ++x) EXPECT_EQ(w.JewelAt(x, 4), nullptr) << x;
    EXPECT_EQ(CountJewels(w), 63 - 15);
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 2);
    w.Advance(0.45f);
    EXPECT_EQ(CountJewels(w), 63 - 15);  // neither swapped jewel fired on its own
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 0);
}

TEST(Combination, BombAndLightningSweepThreeRowsAndThreeColumns) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The bomb lands on (4, 4). A row lightning inside the plus must not fire by itself; a
    // bomb on a swept row outside it does.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet,
                             {{3, 4, "1b"}, {4, 4, "2h"}, {5, 4, "2h"}, {0, 3, "3b"}}));
    w.DragCell(3, 4, 4, 4);
    EXPECT_TRUE(w.Logged("*********** Boom vs Thunder"));
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            const bool swept = (y >= 3 && y <= 5) || (x >= 3 && x <= 5);
            EXPECT_EQ(w.JewelAt(x, y) == nullptr, swept) << x << "," << y;
        }
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 6);
    w.Advance(0.25f);
    EXPECT_EQ(w.CountObjectsNamed("Boom"), 1);       // the bomb on row 3
    EXPECT_EQ(w.JewelAt(1, 2), nullptr);             // ... took its neighbours
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 6);  // the lightning in the plus stayed quiet
}

TEST(Combination, MagicAndBombTurnEveryJewelOfTheColourIntoABombThatGoesOff) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "M"}, {4, 4, "0b"}}));
    w.DragCell(3, 4, 4, 4);
    EXPECT_TRUE(w.Logged("*********** Type 8 vs Boom | Boom vs Type8"));
    int zeros = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (w.TypeAt(x, y) == 0) {
                ++zeros;
                EXPECT_EQ(w.PowerAt(x, y), Power::BOOM);
            }
    EXPECT_EQ(zeros, 20);  // the swapped bomb among them
    EXPECT_EQ(w.CountObjectsNamed("Bolt"), 20);
    w.Advance(1.35f);
    EXPECT_EQ(w.TypeAt(0, 0), 0);
    EXPECT_EQ(w.TypeAt(4, 4), JewelKinds::MAGIC);
    w.Advance(0.1f);
    EXPECT_EQ(w.TypeAt(0, 0), -1);  // 1.4 s after the swap they go
    w.Advance(0.25f);
    EXPECT_GE(w.CountObjectsNamed("Boom"), 1);
    EXPECT_EQ(w.TypeAt(4, 4), -1);  // a blast reached the magic jewel
}

TEST(Combination, TwoMagicJewelsSweepTheWholeBoardAfterHalfASecond) {
    PlayWorld w;
    // Covered jewels: a sweep strips a cover and leaves its jewel, but every neighbour's
    // removal breaks covers at once, so by the time the second sweep passes they go too.
    w.StartArcade(MapWith({{3, 1, 15}, {1, 1, 15}, {5, 7, 14}}));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "M"}, {4, 4, "M"}, {6, 8, "S"}}));
    w.DragCell(3, 4, 4, 4);
    EXPECT_TRUE(w.Logged("*********** Type8 vs Type 8"));
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    w.TapCell(0, 0);
    EXPECT_FALSE(w.Game().Pointer);  // input blocked meanwhile
    w.Advance(0.35f);
    EXPECT_EQ(CountJewels(w), 63);
    w.Advance(0.12f);
    // Everything but the star; (3, 4), which no sweep reaches, is taken at the end as well.
    EXPECT_EQ(CountJewels(w), 1);
    EXPECT_EQ(w.TypeAt(6, 8), JewelKinds::STAR);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 1}, {1, 1}, {5, 7}})
        EXPECT_EQ(w.Cell(x, y).cell.CellEffect, 0) << x << "," << y;
    EXPECT_EQ(w.CountObjectsNamed("FireArrow"), 7 + 9);
    EXPECT_FALSE(w.Game().NoSelect->activeSelf());
}

// A time jewel adds exactly 22 s, and never takes the clock past 270 s.
TEST(TimeBonus, AddsTwentyTwoSecondsUpTo270) {
    struct Case {
        float before, after;
    };
    const Case cases[] = {{100, 122}, {10, 32}, {248, 270}, {260, 270}, {270, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " s");
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "0t"}}));
        TimerUpdate::Instance->disableUpdateTick();  // only the bonus moves the clock
        w.Clock().GameTime = c.before;
        w.Jewel(3, 4).Destroy();
        w.Advance(3.0f);
        EXPECT_FLOAT_EQ(w.Clock().GameTime, c.after);
    }
}

TEST(TimeBonus, AddsASecondAFrameAfterTheClockFlightAndStopsAt270) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "0t"}}));
    TimerUpdate::Instance->disableUpdateTick();  // hold the clock so only the bonus moves it
    w.Clock().GameTime = 265;
    w.Jewel(3, 4).Destroy();
    w.Advance(0.21f);
    EXPECT_EQ(w.CountObjectsNamed("ClockFly"), 1);  // the clock flies to the clock display
    w.Advance(1.1f);
    EXPECT_FLOAT_EQ(w.Clock().GameTime, 265);
    int frames = 0;
    while (w.Clock().GameTime == 265.0f && frames < 30) {
        w.Step();
        ++frames;
    }
    std::vector<float> seen{w.Clock().GameTime};
    for (int i = 0; i < 6; ++i) {
        w.Step();
        seen.push_back(w.Clock().GameTime);
    }
    EXPECT_EQ(seen, (std::vector<float>{266, 267, 268, 269, 270, 270, 270}));
}

}  // namespace
}  // namespace velmora::test
