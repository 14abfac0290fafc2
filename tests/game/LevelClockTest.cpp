/*
 * Checks what moves the level's clock, its bars and its timed popups, and what stops them. Each
 * test builds a LevelWorld with a level and a mode, where 0 is classic and 1 arcade, opens it and
 * steps simulated time. Open() leaves the start of the level to be played through, while
 * OpenReady() is used where play should already be running. Popups, the pause button and the back
 * key all act through the same game state, so the tests read PAUSE or PLAYING next to the panels.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "platform/input/Input.h"

namespace velmora::test {
namespace {

TEST(LevelClock, ArcadeClockRunsOnlyOncePlayingAndDrivesBothIndicators) {
    LevelWorld w(5);
    w.Open();
    w.world.Step();
    EXPECT_FLOAT_EQ(w.T()._time, Timer::MAX_TIME);
    EXPECT_FLOAT_EQ(w.T().Timebar->fillAmount, 0.0f);  // empty until the first tick
    w.world.Advance(1.4f);
    EXPECT_FLOAT_EQ(w.T().GameTime, Timer::MAX_TIME);  // the board is not ready yet
    // One step, 1.4 s and 1.2 s make about 2.62 s since opening. A loss between 0.9 and 1.2 s
    // therefore means that the clock began between about 1.4 and 1.7 s.
    w.world.Advance(1.2f);
    EXPECT_LT(w.T().GameTime, Timer::MAX_TIME - 0.9f);
    EXPECT_GT(w.T().GameTime, Timer::MAX_TIME - 1.2f);
    EXPECT_FLOAT_EQ(w.T().Timebar->fillAmount, w.T().GameTime / Timer::MAX_TIME);
    EXPECT_FLOAT_EQ(w.T().m_pScrollBar->value, w.T().GameTime / Timer::MAX_TIME);
}

TEST(LevelClock, ClassicNeverCountsDownAndItsBarShowsScoreAgainstTarget) {
    LevelWorld w(3, 0);
    w.OpenReady();
    w.world.Advance(3.0f);
    EXPECT_FLOAT_EQ(w.T().GameTime, Timer::MAX_TIME);
    EXPECT_FALSE(TimerUpdate::Instance->enabled);
    EXPECT_FLOAT_EQ(w.T().Timebar->fillAmount, 0.0f);
    // Points enter ten at a time, so 300 need 30 moves; the first comes with the call and 40
    // frames leave room for the rest. The bar then stands at 300 / 15000 = 0.02.
    w.T().ScoreBarProcess(300);
    w.world.Step(40);
    EXPECT_EQ(w.Info().Score, 300);
    EXPECT_FLOAT_EQ(w.T().Timebar->fillAmount, 300.0f / 15000.0f);
    EXPECT_FLOAT_EQ(w.T().m_pScrollBar->value, 300.0f / 15000.0f);
}

TEST(LevelClock, ClassicPointsMoveInTenAFrameAndStopAtTheTarget) {
    struct Case {
        const char* name;
        int start, points;
        int afterCall, afterOneFrame, stackLeft;
    };
    // From 4990, the call takes ten of the 20 points to reach 5000 and the other ten stay on the
    // stack. From 4999 the move is cut to one point but still uses up ten, so 20 of the 30 remain.
    const Case cases[] = {
        {"twenty points in two steps", 0, 20, 10, 20, 0},
        {"stops at the target of level 1", 4990, 20, 5000, 5000, 10},
        {"already one below", 4999, 30, 5000, 5000, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(1, 0);
        w.OpenReady();
        w.Info().Score = c.start;
        w.T().ScoreBarProcess(c.points);
        EXPECT_EQ(w.Info().Score, c.afterCall);
        w.world.Step();
        EXPECT_EQ(w.Info().Score, c.afterOneFrame);
        w.world.Step(10);
        EXPECT_LE(w.Info().Score, 5000);
        EXPECT_EQ(w.T().ScoreStack, c.stackLeft);
        // The flag must be down even with points left on the stack, or the bar would still count
        // as moving after the target.
        EXPECT_FALSE(w.T().startplus);
    }
}

TEST(LevelClock, WarningOverlayShowsExactlyBelowThirtySeconds) {
    struct Case {
        float before;
        bool shown;
    };
    // The step takes about 0.017 s off before the check, so 30.01 falls just below 30 and shows
    // the overlay. All cases share one world, so the last one, 100 after 12, also proves that the
    // overlay goes away again.
    const Case cases[] = {{31.0f, false}, {30.01f, true}, {12.0f, true}, {100.0f, false}};
    LevelWorld w(5);
    w.OpenReady();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        w.T().GameTime = c.before;
        w.world.Step();
        EXPECT_EQ(w.T().objTimebarWarn->activeSelf(), c.shown);
    }
}

TEST(LevelClock, RatePopupOnChosenLevelsOnly) {
    struct Case {
        int level, rateCount;
        bool shows;
    };
    // The cases 30, 31 and 19 show that neither every tenth level nor the neighbours of a chosen
    // one ask. A RATE_COUNT of 5 still lets the popup through and 6 stops it.
    const Case cases[] = {{20, 0, true},  {50, 0, true},  {100, 0, true}, {500, 0, true},
                          {150, 0, true}, {30, 0, false}, {31, 0, false}, {19, 0, false},
                          {20, 6, false}, {20, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with RATE_COUNT " + std::to_string(c.rateCount));
        LevelWorld w(c.level);
        w.Store().SetInt("RATE_COUNT", c.rateCount);
        w.Open();
        EXPECT_EQ(w.T().IsShowRateAtLevel(), c.shows);
        GameObject* popup = w.T().objRatePopup;
        ASSERT_NE(popup, nullptr);
        // The two advances put the popup's opening between 1.75 and 1.85 s. Before that it must
        // stay hidden even on a chosen level.
        w.world.Advance(1.75f);
        EXPECT_FALSE(popup->activeSelf());
        w.world.Advance(0.1f);
        EXPECT_EQ(popup->activeSelf(), c.shows);
        EXPECT_EQ(w.State(), c.shows ? PAUSE : PLAYING);  // the popup holds the level
    }
}

TEST(LevelClock, ClassicLevelTwentyAsksForARatingToo) {
    LevelWorld w(20, 0);
    w.Open();
    EXPECT_TRUE(w.T().IsShowRateAtLevel());
}

TEST(LevelClock, HelpOpensTwoSecondsInOnArcadeLevelsOneToThree) {
    struct Case {
        int level, mode;
        bool opens;
    };
    // Level 4 is the first arcade level without help, and level 1 in classic shows that the mode
    // counts as well as the level.
    const Case cases[] = {{1, 1, true}, {2, 1, true}, {3, 1, true}, {4, 1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(c.mode));
        LevelWorld w(c.level, c.mode);
        w.Open();
        // Checks at 1.95 and 2.05 s close in on the two-second delay from both sides.
        w.world.Advance(1.95f);
        EXPECT_FALSE(w.T().HelpUI->activeSelf());
        w.world.Advance(0.1f);
        EXPECT_EQ(w.T().HelpUI->activeSelf(), c.opens);
        EXPECT_EQ(w.State(), c.opens ? PAUSE : PLAYING);
    }
}

TEST(LevelClock, PauseHoldsClockAndMovesUntilResume) {
    LevelWorld w(5);
    w.OpenReady();
    w.Press("Hud/Top/Pause");
    w.world.Step();
    EXPECT_EQ(w.State(), PAUSE);
    EXPECT_TRUE(w.T().PauseUI->activeSelf());
    EXPECT_TRUE(w.T().NoSelect->activeSelf());
    EXPECT_FALSE(w.GC().isAllowMoveJewel);
    // Read after the pause has taken hold, so the two seconds that follow must leave exactly this
    // value.
    const float held = w.T().GameTime;
    w.world.Advance(2.0f);
    EXPECT_FLOAT_EQ(w.T().GameTime, held);

    w.Press("PauseUI/Frame/Resume");
    w.world.Step();
    EXPECT_EQ(w.State(), PLAYING);
    EXPECT_FALSE(w.T().PauseUI->activeSelf());
    EXPECT_FALSE(w.T().NoSelect->activeSelf());
    EXPECT_TRUE(w.GC().isAllowMoveJewel);
    w.world.Advance(1.0f);
    // One second of play should take about one second; 0.9 leaves a few frames for the clock to
    // start again.
    EXPECT_LT(w.T().GameTime, held - 0.9f);
}

TEST(LevelClock, BackKeyPausesAndResumes) {
    LevelWorld w(5);
    w.OpenReady();
    // Each push is followed by a step, as the key is handled in the frame; the same key first
    // pauses and then resumes.
    Input::PushKey(Key::Back);
    w.world.Step();
    EXPECT_EQ(w.State(), PAUSE);
    Input::PushKey(Key::Back);
    w.world.Step();
    EXPECT_EQ(w.State(), PLAYING);
}

TEST(LevelClock, PauseAndResumeAreIgnoredOnceTheLevelHasEnded) {
    for (int end : {WIN, LOST}) {
        SCOPED_TRACE(end);
        LevelWorld w(5);
        w.OpenReady();
        // The end state is written directly, without Win() or Lost(), so no end panel or delay
        // takes part and only the guards in Pause() and Resume() are tested.
        w.GC().GameState = end;
        w.T().Pause();
        EXPECT_EQ(w.State(), end);
        EXPECT_FALSE(w.T().PauseUI->activeSelf());
        w.T().Resume();
        EXPECT_EQ(w.State(), end);
    }
}

}  // namespace
}  // namespace velmora::test
