// Score, combo, the energy bar and the praise for long combos.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "platform/render/Animation.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

TEST(Score, TheFirstMatchOfAChainScoresTenAJewelTheCascadeTwenty) {
    PlayWorld w;
    // Locked top cells in columns 2-4: no new jewel enters them, so the only cascade is the
    // one built into the board.
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[0][2] = rows[0][3] = rows[0][4] = 14;
    w.StartArcade(PlayWorld::MapRows(rows));
    // The 1 going up into (3, 2) clears 1 1 1 in row 2; the 5s of row 3 then fall beside
    // the 5 at (1, 2) and make a line when they land.
    w.Layout(PlayWorld::With(
        PlayWorld::kQuiet,
        {{3, 1, "1"}, {2, 2, "1"}, {4, 2, "1"}, {1, 2, "5"}, {2, 3, "5"}, {3, 3, "5"}}));
    w.DragCell(3, 1, 3, 2);
    w.Advance(0.25f);
    EXPECT_EQ(w.Score(), 30);
    EXPECT_EQ(w.Effects().ComboCount, 0);  // the first match fell in a closed window
    w.Advance(1.0f);
    EXPECT_EQ(w.Score(), 30 + 60);
    EXPECT_EQ(w.Effects().ComboCount, 1);
    EXPECT_EQ(w.Effects().Score->text, "90");
}

TEST(Score, EachJewelScoresTenTimesTheComboPlusTen) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    EffectSpawner& fx = w.Effects();
    for (int combo : {0, 1, 2, 5}) {
        SCOPED_TRACE(combo);
        const int before = w.Score();
        fx.ComboCount = combo;
        fx.ComboCountdown = 1.0f;  // hold the window open
        fx.ScoreInc(Vec3());
        EXPECT_EQ(w.Score() - before, combo * 10 + 10);
    }
}

// Jewels of a match still being removed when the pause panel opens score as in play; once
// the level is won or lost the bar charges but no points are added.
TEST(Score, PointsCountInPlayAndPauseNotOnceTheLevelIsOver) {
    const struct { int state, points; } cases[] = {{PLAYING, 10}, {PAUSE, 10}, {WIN, 0}, {LOST, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Game().GameState = c.state;
        w.Effects().ScoreInc(Vec3());
        EXPECT_EQ(w.Score(), c.points);
        EXPECT_EQ(w.Effects().ThunderCount, 1);
    }
}

// The same through the game: a swap, then the pause before its jewels are removed.
TEST(Score, AMatchPausedBeforeItsRemovalStillScores) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 0, "1"}, {3, 1, "1"}, {2, 2, "1"}}));
    w.DragCell(2, 2, 3, 2);
    w.Clock().Pause();
    ASSERT_EQ(w.Score(), 0);  // the removal step has not scored yet
    w.Advance(1.0f);
    EXPECT_EQ(w.Score(), 30);
}

TEST(Score, TheShownNumberCountsUpOverAFifthOfASecond) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    EffectSpawner& fx = w.Effects();
    fx.SetScore(1000);
    w.Advance(0.1f);
    const int mid = std::stoi(fx.Score->text);
    EXPECT_GT(mid, 300);
    EXPECT_LT(mid, 700);
    w.Advance(0.12f);
    EXPECT_EQ(fx.Score->text, "1000");
    fx.SetScore(400);  // a new count starts from what is shown
    w.Advance(0.25f);
    EXPECT_EQ(fx.Score->text, "400");
}

TEST(Energy, TheTwentyFirstJewelFiresOneStrikeTheTwentiethDoesNot) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[0][0] = rows[0][6] = 15;  // two covers for the strikes to find
    w.StartArcade(PlayWorld::MapRows(rows));
    EffectSpawner& fx = w.Effects();
    auto covers = [&] { return int(w.Game().getListCellEffect().size()); };
    for (int i = 0; i < 20; ++i) fx.ScoreInc(Vec3());
    EXPECT_EQ(fx.ThunderCount, 20);
    EXPECT_EQ(covers(), 2);
    w.Advance(3.4f);  // the bar climbs ten frames a jewel, one jewel after the other
    EXPECT_NEAR(fx.Energy->fillAmount, 20.0f / 21, 1e-3);
    fx.ScoreInc(Vec3());
    EXPECT_EQ(fx.ThunderCount, 0);
    EXPECT_EQ(covers(), 1);
    EXPECT_FLOAT_EQ(fx.Energy->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(fx.EnergyStack, 0.0f);
}

TEST(Energy, OneJewelFillsATwentyFirstOfTheBarOverTenFrames) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    EffectSpawner& fx = w.Effects();
    fx.ScoreInc(Vec3());
    std::vector<float> fills;
    for (int i = 0; i < 12; ++i) {
        fills.push_back(fx.Energy->fillAmount);
        w.Step();
    }
    EXPECT_NEAR(fills[0], 1.0f / 210, 1e-5);  // the first step comes at once
    EXPECT_NEAR(fills[9], 10.0f / 210, 1e-4);
    EXPECT_NEAR(fills[11], 1.0f / 21, 1e-4);
    EXPECT_FALSE(fx.isEnergyInc);
}

TEST(Energy, ClassicModeHasNoBar) {
    PlayWorld w;
    w.StartClassic(PlayWorld::FullMap(1));
    w.Effects().ScoreInc(Vec3());
    EXPECT_EQ(w.Effects().ThunderCount, 0);
}

// A chain of `matches` matches 0.5 s apart, then the window closes.
void Chain(PlayWorld& w, int matches) {
    EffectSpawner& fx = w.Effects();
    for (int i = 0; i < matches; ++i) {
        fx.ComBoInc();
        w.Step();
        fx.ContinueCombo();  // the match's first jewel is removed
        w.Advance(0.5f);
    }
}

int ShownGratz(const PlayWorld& w) {
    const auto& list = w.Effects().arrGratzImage;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->activeSelf()) return int(i);
    return -1;
}

TEST(Gratz, LongCombosArePraisedWhenTheWindowCloses) {
    struct Case {
        int matches;
        int picture;  // -1: none
    };
    for (Case c : {Case{4, -1}, Case{5, 0}, Case{6, 1}, Case{30, 99}}) {
        SCOPED_TRACE(c.matches);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        const int last = int(w.Effects().arrGratzImage.size()) - 1;
        ASSERT_GE(last, 1);
        Chain(w, c.matches);
        EXPECT_EQ(ShownGratz(w), -1);  // not while the window is open
        w.Advance(1.6f);
        EXPECT_EQ(ShownGratz(w), c.picture == 99 ? last : c.picture);
    }
}

TEST(Gratz, WaitsWhileMovingIsForbidden) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    Chain(w, 5);
    w.Game().DisbaleMoveJewel();
    w.Advance(2.0f);
    EXPECT_EQ(ShownGratz(w), -1);
    w.Game().EnableMoveJewel();
    w.Step(2);
    EXPECT_EQ(ShownGratz(w), 0);
}

TEST(RedGlass, FlashesOnAMatchAndEndsByItself) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    GameObject* red = &w.Effects().redglass->gameObject();
    w.Effects().glass();
    EXPECT_TRUE(red->activeSelf());
    w.Advance(0.5f);
    EXPECT_FALSE(red->activeSelf());
}

}  // namespace
}  // namespace velmora::test
