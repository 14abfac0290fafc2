// Gravity and the refill: falls through holes, stops at locks, stacked new jewels, the
// countdown that waits for the last removal, and no new jewels outside play.
#include <gtest/gtest.h>

#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "play/GameController.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

struct ColumnCase {
    const char* name;
    int code;  // the map code put in column 3 ...
    int row;   // ... at this row (-1: none)
    // What stands in column 3 after the refill, rows 0-8: the original row of the jewel
    // now there, 'n' for a new jewel, '.' for none, 'h' for the hole.
    const char* after;
};

// Removes (3, 0)-(3, 2) with one swap and runs the refill.
void RemoveBottomThree(PlayWorld& w) {
    w.DragCell(2, 2, 3, 2);
    ASSERT_EQ(w.JewelAt(3, 0), nullptr);
    ASSERT_EQ(w.JewelAt(3, 2), nullptr);
}

TEST(Gravity, ColumnCases) {
    const ColumnCase cases[] = {
        {"a full column", 1, -1, "345678nnn"},
        {"a lock in row 4", 14, 4, "3...45678"},
        {"a hole in row 3", 0, 3, "456h78nnn"},
        {"a locked top row", 14, 8, "34567...8"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
        if (c.row >= 0) rows[8 - c.row][3] = c.code;
        w.StartArcade(PlayWorld::MapRows(rows));
        std::vector<PlayWorld::Put> puts = {{3, 0, "1"}, {3, 1, "1"}, {2, 2, "1"}};
        if (c.code == 0) puts.push_back({3, c.row, "."});
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, puts));
        JewelObj* before[9];
        for (int y = 0; y < 9; ++y) before[y] = w.JewelAt(3, y);
        RemoveBottomThree(w);
        while (w.Game().drop->enabled) w.Step();  // the frame the refill fires
        for (int y = 0; y < 9; ++y) {
            SCOPED_TRACE(y);
            const char want = c.after[y];
            JewelObj* now = w.JewelAt(3, y);
            if (want == '.' || want == 'h') {
                EXPECT_EQ(now, nullptr);
            } else if (want == 'n') {
                ASSERT_NE(now, nullptr);
                for (JewelObj* b : before) EXPECT_NE(now, b);
                EXPECT_EQ(now->jewel.JewelPosition, Vec2(3, float(y)));
                EXPECT_TRUE(now->isMove);
                EXPECT_FALSE(now->TouchArea()->enabled);
            } else {
                EXPECT_EQ(now, before[want - '0']);
                if (now) {
                    EXPECT_EQ(now->jewel.JewelPosition, Vec2(3, float(y)));
                }
            }
        }
        // New jewels of a column start stacked from height 10, the lowest cell's first.
        int k = 0;
        for (int y = 0; y < 9; ++y)
            if (c.after[y] == 'n') {
                const float h = w.Jewel(3, y).gameObject().transform.localPosition.y;
                EXPECT_GT(h, 9.6f + float(k));
                EXPECT_LE(h, 10.0f + float(k));
                ++k;
            }
        w.Settle();
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = w.JewelAt(3, y)) {
                EXPECT_EQ(j->gameObject().transform.localPosition, Vec3(3, float(y), 0));
                EXPECT_FALSE(j->isMove);
                EXPECT_TRUE(j->TouchArea()->enabled);
            }
    }
}

// Jewels fall at 12 cells a second: a fall of n cells takes n / 12 s, to within a frame.
TEST(Gravity, JewelsFallTwelveCellsASecond) {
    for (int cells : {1, 4, 8, 10}) {
        SCOPED_TRACE(std::to_string(cells) + " cells");
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(PlayWorld::kQuiet);
        w.Step();
        JewelObj& j = w.Jewel(3, 0);
        j.gameObject().transform.localPosition.y = float(cells);  // drawn n cells up
        j.StartFall(Vec2(3, 0));
        int frames = 0;
        while (j.gameObject().transform.localPosition.y != 0.0f && frames < 600) {
            w.Step();
            ++frames;
        }
        EXPECT_NEAR(frames, cells * 60 / 12, 1);
        EXPECT_EQ(j.gameObject().transform.localPosition.xy(), Vec2(3, 0));
    }
}

TEST(Gravity, AFallingJewelIsTouchableAFifthOfASecondAfterItLands) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 0, "1"}, {3, 1, "1"}, {2, 2, "1"}}));
    RemoveBottomThree(w);
    while (w.Game().drop->enabled) w.Step();
    JewelObj* j = w.JewelAt(3, 0);  // fell from row 3: three cells at 12 cells per second
    int frames = 0;
    while (j->gameObject().transform.localPosition.y > 0 && frames < 60) {
        w.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 15, 2);
    EXPECT_FALSE(j->TouchArea()->enabled);
    w.Advance(0.18f);
    EXPECT_FALSE(j->TouchArea()->enabled);
    w.Advance(0.05f);
    EXPECT_TRUE(j->TouchArea()->enabled);
    EXPECT_FALSE(j->isMove);
}

TEST(Gravity, RemovalsATenthApartKeepPostponingTheRefill) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::kQuiet);
    const double t0 = Time::time;
    w.Game().dropjewel();
    w.Jewel(0, 0).Destroy();
    w.Advance(0.1f);
    w.Jewel(6, 0).Destroy();
    w.Advance(0.1f);
    w.Jewel(0, 8).Destroy();
    // The last removal step comes at 0.4 s; the refill 0.4 s after it.
    while (Time::time - t0 < 0.78) {
        w.Step();
        ASSERT_TRUE(w.Game().drop->enabled) << Time::time - t0;
    }
    w.Advance(0.05f);
    EXPECT_FALSE(w.Game().drop->enabled);
    EXPECT_NE(w.JewelAt(0, 8), nullptr);
}

TEST(Gravity, ARefillOutsidePlayLetsJewelsFallButMakesNoNewOnes) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 0, "1"}, {3, 1, "1"}, {2, 2, "1"}}));
    JewelObj* top = w.JewelAt(3, 8);
    RemoveBottomThree(w);
    w.Clock().Pause();
    ASSERT_EQ(w.Game().GameState, PAUSE);
    w.Advance(1.5f);
    EXPECT_EQ(w.JewelAt(3, 5), top);  // fell three rows
    for (int y = 6; y < 9; ++y) EXPECT_EQ(w.JewelAt(3, y), nullptr);
    // Play coming back asks for the refill the gaps wait for: filled a countdown later.
    w.Clock().Resume();
    w.Advance(0.3f);
    EXPECT_EQ(w.JewelAt(3, 8), nullptr);
    w.Advance(0.15f);
    for (int y = 6; y < 9; ++y) EXPECT_NE(w.JewelAt(3, y), nullptr);
}

// Classic mode ends the level when no move is left, but a board held by the pause panel,
// with the gaps of a refill that made no jewels, is not judged: pausing loses nothing.
TEST(Gravity, ABoardWithGapsIsNotJudgedWhilePlayIsHeld) {
    PlayWorld w;
    w.StartClassic(PlayWorld::FullMap(1));
    // A line made at the top of column 3: nothing falls, and the rest offers no move.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 8, "1"}, {3, 7, "1"}, {2, 6, "1"}}));
    w.DragCell(2, 6, 3, 6);
    ASSERT_EQ(w.JewelAt(3, 6), nullptr);
    w.Clock().Pause();
    w.Advance(3.0f);  // the refill fired and the no-move check came due
    ASSERT_EQ(w.JewelAt(3, 8), nullptr);
    EXPECT_EQ(w.Game().GameState, PAUSE);
    EXPECT_FALSE(w.Clock().LoseUI && w.Clock().LoseUI->activeInHierarchy());
    EXPECT_TRUE(w.Game().drop->scriptNoMoreMoveC->enabled);  // it looks again later
    EXPECT_FALSE(w.Support().isNoMoreMove());  // this board with its gaps offers no move
}

TEST(Gravity, TheMoveCheckWaitsWhileJewelsFall) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    NoMoreMoveController& nm = *w.Game().drop->scriptNoMoreMoveC;
    JewelObj* j = w.JewelAt(0, 0);
    j->isMove = true;  // a jewel that is still on its way down
    w.Game().dropjewel();
    w.Advance(0.4f + 0.2f + 0.72f);  // refill, its arming 0.2 s later, the 0.7 s countdown
    EXPECT_TRUE(nm.enabled);
    EXPECT_GT(nm.DELAY, 0.6f);  // checked, found a fall, counting again
    j->isMove = false;
    w.Advance(0.72f);
    EXPECT_FALSE(nm.enabled);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// New jewels drawn by `rounds` refills of an emptied board, and how many were time jewels.
std::pair<int, int> RefillRounds(PlayWorld& w, int rounds) {
    int made = 0, time = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* j = w.JewelAt(x, y)) {
                    Destroy(&j->gameObject());
                    w.Spawner().Unregister(x, y);
                }
        w.Game().drop->Spawn();
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* j = w.JewelAt(x, y)) {
                    ++made;
                    time += j->jewel.JewelPower == Power::TIME;
                }
        w.Step();
    }
    return {made, time};
}

TEST(Refill, AboutOneNewJewelInAHundredIsATimeJewelInArcadeModeOnly) {
    PlayWorld arcade;
    arcade.StartArcade(PlayWorld::FullMap(1));
    auto [made, time] = RefillRounds(arcade, 40);
    EXPECT_EQ(made, 40 * 63);
    EXPECT_GE(time, 8);  // 25 expected; far outside this band only if the rule is wrong
    EXPECT_LE(time, 50);
    PlayWorld classic;
    classic.StartClassic(PlayWorld::FullMap(1));
    EXPECT_EQ(RefillRounds(classic, 40).second, 0);
}

}  // namespace
}  // namespace velmora::test
