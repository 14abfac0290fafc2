/*
 * Drives a level from its win to the win panel and on to the next scene, and checks what the
 * player is given: time bonus, stars, best score, saved progress and the next level opened. Tests
 * set a clock and a score, call Win on the Timer and step frames until the panel shows, often
 * through WinWith. The record in PLayerInfo::MapPlayer, the list in DataLoader::MyData and the win
 * count are static, so each case of a loop builds its own LevelWorld, which resets them. Tests
 * that look at stored progress first swap in a record of the 500-level list with UseMapRecord. The
 * LevelWinKept tests open panels in the middle of the celebration.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "level/WinUI.h"
#include "platform/render/Animation.h"
#include "progress/Configure.h"

namespace velmora::test {
namespace {

// Wins with `timeLeft` on the clock and `score` already made, and runs to the win panel.
// The panels a level opens at its start (help pages, rate popup) are put away first, as a
// player does before making a move: the celebration waits while a panel is open.
void WinWith(LevelWorld& w, float timeLeft, int score) {
    // Gives the panels that the level start opens on its own time to appear. Checked too early,
    // one could open after these lines and hold up the celebration.
    w.world.Advance(0.5f);
    if (w.T().HelpUI->activeSelf()) w.Press("HelpUI/Frame/Close");
    if (w.T().objRatePopup->activeSelf()) w.T().objRatePopup->SetActive(false);
    ASSERT_EQ(w.State(), PLAYING);
    // Clock and score are set with no frame between them and Win, so no tick takes anything off
    // the time and the expected bonus is exact.
    w.T().GameTime = timeLeft;
    w.Info().Score = score;
    w.T().Win();
    // A failed ASSERT leaves this helper but not the test that called it, so the caller still runs
    // its own checks. The 30 s limit is well above the length of an undisturbed celebration.
    ASSERT_TRUE(w.StepUntil([&] { return w.T().WinUI->activeSelf(); }, 30));
}

// Counts the gold stars active at this moment. The panel brings them in one after another, so the
// result depends on when it is called: for a three-star win it is 1 as the panel opens and 3 about
// a second and a half later.
int GoldStarsShown(const LevelWorld& w) {
    int n = 0;
    for (GameObject* s : w.T().WinUI->Get<WinUI>()->Stargold) n += s->activeSelf() ? 1 : 0;
    return n;
}

TEST(LevelWin, TimeLeftBecomesFiveHundredPointsASecond) {
    struct Case {
        float timeLeft;
        int bonus;
    };
    // Parts of a second pay too: 1.99 s gives 1.99 x 500 = 995, five points less than 2.0 s. An
    // empty clock pays nothing, and the win still goes through.
    const Case cases[] = {{9.5f, 4750}, {1.99f, 995}, {2.0f, 1000}, {0.0f, 0}, {270.0f, 135000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        LevelWorld w(5);
        w.OpenReady();
        WinWith(w, c.timeLeft, 30000);
        EXPECT_EQ(w.Info().Score, 30000 + c.bonus);
        EXPECT_EQ(LevelWorld::TextOf("WinUI/Frame/TimeBonus"), std::to_string(c.bonus));
        EXPECT_EQ(LevelWorld::TextOf("WinUI/Frame/Score"), std::to_string(30000 + c.bonus));
        EXPECT_FLOAT_EQ(w.T().GameTime, c.timeLeft);  // the clock keeps what was left
        EXPECT_EQ(w.State(), WIN);
    }
}

// Walks the celebration's timetable by checking just before and just after each change. Counted
// from Win, the level-complete caption goes at about 2.0 s, the bonus caption comes at about 2.5 s
// and goes at about 4.2 s.
TEST(LevelWin, ABoardWithoutSpecialsGoesToTheBonusAfterHalfASecond) {
    LevelWorld w(5);
    w.OpenReady();
    w.T().GameTime = 100;
    w.T().Win();
    EXPECT_TRUE(w.world.Logged("WIN"));
    EXPECT_TRUE(w.T().objTxLevelComplete->activeSelf());
    EXPECT_TRUE(w.T().NoSelect->activeSelf());
    EXPECT_FALSE(w.GC().isAllowMoveJewel);
    EXPECT_EQ(w.State(), PLAYING);  // until the last stage
    // 1.95 s and then 0.1 s more bracket the end of the caption at 2 s. A longer or shorter
    // caption fails one of the two checks.
    w.world.Advance(1.95f);
    EXPECT_TRUE(w.T().objTxLevelComplete->activeSelf());
    w.world.Advance(0.1f);
    EXPECT_FALSE(w.T().objTxLevelComplete->activeSelf());
    EXPECT_TRUE(w.world.Logged("pListSpecialJewels.Count = 0"));
    EXPECT_TRUE(w.world.Logged("iCountType8: 0"));
    // The clock of the test is now at 2.05 + 0.35 = 2.4 s, and the next step takes it to 2.55 s,
    // so the bonus caption has to appear between the two.
    w.world.Advance(0.35f);
    EXPECT_FALSE(w.T().objTxBonusTime->activeSelf());
    w.world.Advance(0.15f);
    EXPECT_TRUE(w.T().objTxBonusTime->activeSelf());
    // Bonus caption 1.7 s, 50 frames of points, then 2 s before the panel.
    w.world.Advance(1.75f);
    EXPECT_FALSE(w.T().objTxBonusTime->activeSelf());
    // The state turns to WIN no later than the panel appears, so the two waits must stay in this
    // order.
    EXPECT_TRUE(w.StepUntil([&] { return w.State() == WIN; }, 4));
    EXPECT_TRUE(w.StepUntil([&] { return w.T().WinUI->activeSelf(); }, 1));
}

TEST(LevelWin, TheWinRunsOncePerLevelAndNeverAfterALoss) {
    {
        // The braces end this world before the next one is built. Its destructor resets the engine
        // and uninstalls the services, which both worlds share.
        LevelWorld w(5);
        w.OpenReady();
        w.T().GameTime = 9.5f;
        w.Info().Score = 1000;
        w.T().Win();
        w.world.Advance(1.0f);
        // A second Win one second into the celebration must neither restart it nor pay again: the
        // score ends at 1000 + 4750 = 5750, and WIN is logged once.
        w.T().Win();
        ASSERT_TRUE(w.StepUntil([&] { return w.T().WinUI->activeSelf(); }, 30));
        EXPECT_EQ(w.Info().Score, 1000 + 4750);
        EXPECT_EQ(Log::Count("WIN"), 1);
    }
    LevelWorld lost(6);
    lost.OpenReady();
    lost.T().Lost();
    lost.T().Win();
    // 12 s is longer than a whole celebration takes, so a win that had started in spite of the
    // loss would have shown its panel by now.
    lost.world.Advance(12.0f);
    EXPECT_EQ(lost.State(), LOST);
    EXPECT_FALSE(lost.T().WinUI->activeSelf());
    EXPECT_FALSE(lost.T().objTxLevelComplete->activeSelf());
}

TEST(LevelWin, StarsFollowTheFinalScore) {
    struct Case {
        int score, stars;
    };
    // The limits are 60000 for two stars and 80000 for three, each reached by the exact score. A
    // win earns at least one star, even with 1000 points.
    const Case cases[] = {{59999, 1}, {60000, 2}, {79999, 2}, {80000, 3}, {1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(WinUI::StarsFor(c.score), c.stars);
        LevelWorld w(5);
        w.OpenReady();
        // No time is left, so no bonus moves the score over a limit: a hundredth of a second would
        // add 5 points and turn 59999 into a two-star 60004.
        WinWith(w, 0, c.score);
        EXPECT_EQ(PLayerInfo::MapPlayer->Stars, c.stars);
        // Stars follow each other within 0.72 s, so the third is up after about 1.44 s and 2.5 s
        // covers them all.
        w.world.Advance(2.5f);
        EXPECT_EQ(GoldStarsShown(w), c.stars);
    }
}

TEST(LevelWin, StarsAppearOneByOne) {
    LevelWorld w(5);
    w.OpenReady();
    WinWith(w, 0, 90000);
    // The first star is already there in the frame in which the panel is found open; the other two
    // each need a further wait.
    EXPECT_EQ(GoldStarsShown(w), 1);
    w.world.Advance(0.72f);
    EXPECT_EQ(GoldStarsShown(w), 2);
    w.world.Advance(0.72f);
    EXPECT_EQ(GoldStarsShown(w), 3);
}

TEST(LevelWin, AWeakerReplayKeepsStarsAndBestScore) {
    struct Case {
        const char* name;
        int oldStars, oldBest, score;
        // What the record holds afterwards is kept apart from what the panel shows: `stars` and
        // `best` are the better of old and new, while `animated` counts just the stars this win
        // earned.
        int stars, animated, best;
    };
    // In the first row 65000 points earn two stars, so two are animated, but the record keeps its
    // three stars and its 90000.
    const Case cases[] = {
        {"three stars replayed with 65000", 3, 90000, 65000, 3, 2, 90000},
        {"best 70000 survives a 50000 win", 1, 70000, 50000, 1, 1, 70000},
        {"a better score is the new best", 2, 61000, 85000, 3, 3, 85000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(8);
        // The old result goes into the record before the scene opens, so the level is played as a
        // replay from the start.
        PLayerInfo::MapPlayer->Stars = c.oldStars;
        PLayerInfo::MapPlayer->HightScore = c.oldBest;
        w.OpenReady();
        WinWith(w, 0, c.score);
        w.world.Advance(2.5f);
        EXPECT_EQ(PLayerInfo::MapPlayer->Stars, c.stars);
        EXPECT_EQ(GoldStarsShown(w), c.animated);
        EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, c.best);
        EXPECT_EQ(LevelWorld::TextOf("WinUI/Frame/Best"), std::to_string(c.best));
    }
}

TEST(LevelWin, TheWinIsSavedAndOpensTheNextLevel) {
    struct Case {
        int level;
        int openAfter;  // open levels in the stored progress afterwards
    };
    // Level 1 is open from the start and the played level is open; the win adds the next.
    const Case cases[] = {{499, 3}, {500, 2}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelWorld w;
        // The record comes from the loaded list itself, so what the win writes to it is also in
        // the list that gets saved.
        w.UseMapRecord(c.level)->Locked = false;
        w.OpenReady();
        WinWith(w, 0, 61000);
        // Loads the progress again from the settings, which proves that the win was stored and not
        // just changed in memory.
        PlayerList stored = PlayerUtils().Load();
        ASSERT_EQ(stored.size(), 500u);
        EXPECT_EQ(stored[c.level - 1]->Stars, 2);
        EXPECT_EQ(stored[c.level - 1]->HightScore, 61000);
        // Levels count from 1 and the list from 0, so index `level` is the next level: after 499
        // it is entry 499, level 500. After level 500 that index would lie past the end.
        if (c.level < 500) {
            EXPECT_FALSE(DataLoader::MyData[c.level]->Locked);
            EXPECT_FALSE(stored[c.level]->Locked);
            EXPECT_EQ(stored[c.level]->Stars, 0);
            EXPECT_EQ(stored[c.level]->HightScore, 0);
        }
        int open = 0;
        for (const auto& p : stored) open += p->Locked ? 0 : 1;
        // The total shows that no other level was opened by the way. For 499 the open ones are 1,
        // 499 and 500; for 500 they are 1 and 500; for 1 they are 1 and 2.
        EXPECT_EQ(open, c.openAfter);
    }
}

TEST(LevelWin, ThePanelCountsTheWinAndReportsItOnce) {
    LevelWorld w(12);
    w.OpenReady();
    WinWith(w, 0, 64000);
    EXPECT_EQ(PLayerInfo::m_iWinCount, 1);
    // Has to stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(w.analytics.progressions.empty());
    const auto& last = w.analytics.progressions.back();
    EXPECT_EQ(last.status, ProgressionStatus::Complete);
    // The level number and the stored count are part of the event's names: level 12 with
    // OPEN_GAME_COUNT at 1.
    EXPECT_EQ(last.names, (std::vector<std::string>{"WIN_LEVEL_12", "OPEN_GAME_COUNT_1"}));
    EXPECT_EQ(last.score, 64000);
    EXPECT_EQ(w.Store().GetInt("OPEN_GAME_COUNT"), 1);
    // Hiding and showing the panel again counts nothing more.
    w.T().WinUI->SetActive(false);
    w.T().WinUI->SetActive(true);
    EXPECT_EQ(PLayerInfo::m_iWinCount, 1);
}

TEST(LevelWin, NextGoesToTheFollowingLevelAndRemembersTheMapSpot) {
    LevelWorld w;
    w.UseMapRecord(7);
    // Entry i lies at (0.5 i, 2 i), so every entry is different. Level 8 is entry 7 at (3.5, 14),
    // and a result one entry off would show in the stored spot.
    for (int i = 0; i < 500; ++i) DataLoader::mappos.push_back({float(i) * 0.5f, float(i) * 2.0f});
    w.OpenReady();
    WinWith(w, 0, 20000);
    w.Press("WinUI/Frame/Next");
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, 7);
    EXPECT_FLOAT_EQ(w.Store().GetFloat("LASTPOSX"), 3.5f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat("LASTPOS"), 14.0f);
    EXPECT_TRUE(w.world.Logged("---------------> X = 3.5"));
    EXPECT_TRUE(w.world.Logged("---------------> Y = 14"));
    ASSERT_TRUE(w.StepUntil([] { return PLayerInfo::MapPlayer->Level == 8; }, 1));
    w.world.Step(2);
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
    // Compares pointers: the next level is played on the list's own record, not on a copy whose
    // result would be lost to the list.
    EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[7]);
}

TEST(LevelWin, NextOnTheLastLevelTakesThePlayerToTheMap) {
    LevelWorld w;
    w.UseMapRecord(500);
    // The positions are filled in, so the missing LASTPOS below comes from there being no level
    // 501 and not from an empty table.
    for (int i = 0; i < 500; ++i) DataLoader::mappos.push_back({1, 1});
    w.OpenReady();
    WinWith(w, 0, 20000);
    w.Press("WinUI/Frame/Next");
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1);
    EXPECT_FALSE(w.Store().HasKey("LASTPOS"));
    EXPECT_TRUE(w.StepUntil([] { return Engine::Get().ActiveScene() == "MapScene"; }, 2));
}

TEST(LevelWin, NextLevelStopsWhereTheListEnds) {
    LevelWorld w;
    w.UseMapRecord(500);
    w.OpenReady();
    // Calls the step to the next level directly, without the panel. At the end of the list it must
    // keep the record and ask for no scene, and the three frames give a wrong request time to
    // show.
    w.T().NextLevel_PlayScene();
    w.world.Step(3);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 500);
    EXPECT_EQ(Engine::Get().PendingScene(), "");
}

TEST(LevelWin, RestartAndHomeLeaveAfterTheMenuAnimation) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"WinUI/Frame/Restart", "PlayScene"}, {"WinUI/Frame/Home", "MapScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        LevelWorld w(6);
        w.OpenReady();
        WinWith(w, 0, 20000);
        // The handle turns false once the old Timer is destroyed. A restart loads a scene of the
        // same name, so the name alone could not tell a reload from nothing having happened.
        Handle<Timer> before(Timer::timer);
        w.Press(c.button);
        EXPECT_TRUE(w.T().WinFrame->Get<Animator>()->IsPlaying("MenuOut"));
        // The scene stays for at least 0.9 s after the press, which leaves the menu its way out,
        // and is gone within a second after that.
        w.world.Advance(0.9f);
        EXPECT_TRUE(before);  // still the same scene
        EXPECT_TRUE(w.StepUntil([&] { return !before; }, 1));
        EXPECT_EQ(Engine::Get().ActiveScene(), c.scene);
        if (std::string(c.scene) == "PlayScene") {
            EXPECT_EQ(PLayerInfo::MapPlayer->Level, 6);
            EXPECT_EQ(PLayerInfo::MODE, 1);
        }
    }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// A panel opened and closed during the celebration: whatever it is, the time left at the
// win is what the bonus pays, the clock never runs again, no revive is offered and the
// level ends won.
TEST(LevelWinKept, APanelDuringTheCelebrationLeavesTheWinAlone) {
    enum How { PauseButton, BackKey, HintOffer };
    struct Case {
        const char* name;
        How how;
        float timeLeft;
    };
    const Case cases[] = {
        {"pause and resume", PauseButton, 256.2f}, {"back twice", BackKey, 256.2f},
        {"the hint offer", HintOffer, 256.2f},     {"pause with seconds left", PauseButton, 3.0f},
        {"back with seconds left", BackKey, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(5);
        w.OpenReady();
        // At 0 the Hint button opens the RequestHintTable panel, which the hint case needs; the
        // other cases are not touched by it.
        w.Sp().m_iHintTime = 0;
        w.T().GameTime = c.timeLeft;
        w.Info().Score = 30000;
        w.T().Win();
        // One second in, the level-complete caption is still up, so the panel opens in the middle
        // of the celebration.
        w.world.Advance(1.0f);
        switch (c.how) {
            case PauseButton:
                w.Tap("Hud/Top/Pause");
                ASSERT_TRUE(w.T().PauseUI->activeSelf());
                // The panel stays open for 3 s, as long as the shortest clock in the table. If the
                // clock ran meanwhile, it would be empty by the time the panel closes.
                w.world.Advance(3.0f);
                w.Tap("PauseUI/Frame/Resume");
                break;
            case BackKey:
                w.Back();
                ASSERT_TRUE(w.T().PauseUI->activeSelf());
                w.world.Advance(3.0f);
                w.Back();
                break;
            case HintOffer:
                w.Tap("Hud/Top/Hint");
                ASSERT_TRUE(LevelWorld::Shown("RequestHintTable"));
                w.world.Advance(3.0f);
                w.Back();
                break;
        }
        EXPECT_FALSE(w.T().PauseUI->activeSelf());
        // Both flags are gathered over every frame, since a revive offer or a loss could come and
        // go before the win panel opens.
        bool revived = false, lost = false;
        // The limit of 400 s is above the longest clock of 256.2 s, so a clock that wrongly ran on
        // would reach zero inside this loop and be noticed.
        ASSERT_TRUE(w.StepUntil(
            [&] {
                revived |= w.T().ReviveMenuUI->activeSelf();
                lost |= w.State() == LOST || w.T().LoseUI->activeSelf();
                return w.T().WinUI->activeSelf();
            },
            400));
        EXPECT_FALSE(revived);
        EXPECT_FALSE(lost);
        EXPECT_EQ(w.State(), WIN);
        EXPECT_FLOAT_EQ(w.T().GameTime, c.timeLeft);
        // Cut to whole points: 256.2 s gives 128100 and 3 s gives 1500.
        const int bonus = int(c.timeLeft * 500);
        EXPECT_EQ(LevelWorld::TextOf("WinUI/Frame/TimeBonus"), std::to_string(bonus));
        EXPECT_EQ(w.Info().Score, 30000 + bonus);
        // Closing a panel normally gives the board back to the player. After a win it must not:
        // jewels stay locked and the NoSelect cover stays up.
        EXPECT_FALSE(w.GC().isAllowMoveJewel);
        EXPECT_TRUE(w.T().NoSelect->activeSelf());
    }
}

// Paused, the celebration stands where it is; resumed, it goes on to the win panel.
TEST(LevelWinKept, APausedCelebrationWaitsAndThenGoesOn) {
    LevelWorld w(5);
    w.OpenReady();
    w.T().GameTime = 20.0f;
    w.Info().Score = 30000;
    w.T().Win();
    w.world.Advance(1.0f);
    w.Tap("Hud/Top/Pause");
    // The pause lasts far longer than the whole celebration, so a stage that kept counting under
    // it would bring up the win panel here.
    w.world.Advance(30.0f);
    EXPECT_FALSE(w.T().WinUI->activeSelf());
    EXPECT_EQ(w.State(), PAUSE);
    EXPECT_TRUE(w.T().PauseUI->activeSelf());
    w.Tap("PauseUI/Frame/Resume");
    ASSERT_TRUE(w.StepUntil([&] { return w.T().WinUI->activeSelf(); }, 30));
    // The 20 s left at the win pay 20 x 500 = 10000, with nothing lost to the 30 s of pause.
    EXPECT_EQ(w.Info().Score, 30000 + 10000);
}

}  // namespace
}  // namespace velmora::test
