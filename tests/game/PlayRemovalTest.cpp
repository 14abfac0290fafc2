// The removal of a jewel: its timeline, its cell and neighbours, specials setting each other off.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

TEST(Removal, TimelineOfALineOfThree) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[8 - 4][2] = 3;   // (2, 4): a mission cell with two layers, in the line
    rows[8 - 5][2] = 15;  // (2, 5): ice on the cell above it
    w.StartArcade(PlayWorld::MapRows(rows));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1"}}));
    JewelObj* member = w.JewelAt(4, 4);
    Handle<GameObject> memberObj(&member->gameObject());
    w.Support().SP_DELAY = 1.0f;
    w.PressCell(3, 3);
    w.MoveToCell(3, 4);  // the swap, and the match, happen in this frame
    const double t0 = Time::time;
    // 0 s: the grid is cleared, the cell below peeled and the neighbour's ice broken.
    EXPECT_EQ(w.JewelAt(2, 4), nullptr);
    EXPECT_EQ(w.JewelAt(3, 4), nullptr);
    EXPECT_EQ(w.JewelAt(4, 4), nullptr);
    EXPECT_EQ(w.Cell(2, 4).cell.CellType, 2);
    EXPECT_EQ(w.Cell(2, 5).cell.CellEffect, 0);
    EXPECT_FALSE(member->TouchArea()->enabled);
    // Up to 0.2 s nothing more.
    for (int frame = 1; frame < 12; ++frame) {
        w.Step();
        EXPECT_EQ(w.CountObjectsNamed("Circle"), 0) << frame;
        EXPECT_EQ(w.Score(), 0);
    }
    w.Step();
    // The frame that passed 0.2 s: crash effects, the refill countdown restarted, and at its
    // end the score (three jewels at combo 0).
    EXPECT_GE(Time::time - t0, 0.2 - 1e-6);
    EXPECT_LT(Time::time - t0, 0.2 + 1.0 / 60);
    EXPECT_EQ(w.CountObjectsNamed("Circle"), 3);
    EXPECT_EQ(w.CountObjectsNamed("Crash"), 3);
    EXPECT_FLOAT_EQ(w.Game().drop->DELAY, GameController::DROP_DELAY);
    EXPECT_EQ(w.Score(), 30);
    EXPECT_LE(w.Effects().ComboCountdown, 0.0f);
    w.Step();  // a frame later the combo window opens
    EXPECT_FLOAT_EQ(w.Effects().ComboCountdown, EffectSpawner::REFRESH_COMBO_TIME);
    EXPECT_TRUE(memberObj);
    w.Step();  // and a frame after that the object is gone
    EXPECT_FALSE(memberObj);
    EXPECT_FLOAT_EQ(w.Support().SP_DELAY, 5.0f);
}

TEST(Removal, SpecialsSetEachOtherOffAFifthOfASecondPerLink) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // A line of three holding a row lightning; a bomb further along its row.
    w.Layout(
        PlayWorld::With(PlayWorld::kQuiet, {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1h"}, {6, 4, "0b"}}));
    w.PressCell(3, 3);
    w.MoveToCell(3, 4);
    w.Step(11);
    EXPECT_NE(w.JewelAt(0, 4), nullptr);
    w.Step();
    // 0.2 s: the lightning sweeps its row, all but its own column.
    for (int x : {0, 1, 5, 6}) EXPECT_EQ(w.JewelAt(x, 4), nullptr) << x;
    EXPECT_NE(w.JewelAt(6, 5), nullptr);
    w.Step(11);
    EXPECT_NE(w.JewelAt(6, 5), nullptr);
    w.Step();
    // 0.4 s: the bomb on the row goes off around its cell.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 3}, {6, 3}, {5, 5}, {6, 5}})
        EXPECT_EQ(w.JewelAt(x, y), nullptr) << x << "," << y;
    EXPECT_NE(w.JewelAt(4, 5), nullptr);
    EXPECT_NE(w.JewelAt(6, 6), nullptr);
}

TEST(Removal, AJewelIsRemovedOnceHoweverManyEffectsReachIt) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    JewelObj* j = w.JewelAt(3, 4);
    j->Destroy();
    j->Destroy();
    w.Game().PBoom(3, 5);
    w.Advance(0.5f);
    EXPECT_EQ(w.Score(), 10 * 8);  // the eight around (3, 5), (3, 4) among them, once each
}

TEST(Removal, BreakingALockFreesALineThatIsAlreadyThere) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[8 - 4][3] = 14;  // (3, 4) under a lock, between two 1s
    w.StartArcade(PlayWorld::MapRows(rows));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{2, 4, "1"}, {3, 4, "1"}, {4, 4, "1"}}));
    EXPECT_EQ(w.Jewel(2, 4).getListcount(), 1);  // the lock hides it from its neighbours' scans
    w.Jewel(3, 5).Destroy();                     // a neighbour goes: the lock breaks
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(w.JewelAt(x, 4), nullptr) << x;
    EXPECT_EQ(w.Cell(3, 4).cell.CellEffect, 0);
}

}  // namespace
}  // namespace velmora::test
