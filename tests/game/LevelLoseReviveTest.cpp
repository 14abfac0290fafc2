/*
 * Follows an arcade level from the moment its clock is empty, through the revive offer, to a
 * refilled clock or the lose panel. RunOut() brings a level to the offer, and the fake ad network
 * decides how a rewarded video ends. The offer freezes time and holds the state at PAUSE until it
 * is declined or a reward arrives; a second time-out gets no offer. The remaining tests cover the
 * lose panel's scores and classic mode, which moves on or restarts without a clock.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "level/LoseUI.h"
#include "level/MenuReviveManager.h"

namespace velmora::test {
namespace {

// Runs the clock out during play: the frame after the time is gone opens the revive offer.
void RunOut(LevelWorld& w) {
    // 0.001 s is far less than a frame of 1/60 s, so the first step is sure to use it up and the
    // second finds the clock empty.
    w.T().GameTime = 0.001f;
    w.world.Step(2);
}

TEST(LevelRevive, TheFirstTimeOutOffersARevivalAndFreezesTime) {
    LevelWorld w(5);
    w.OpenReady();
    RunOut(w);
    EXPECT_TRUE(w.T().ReviveMenuUI->activeSelf());
    // The flag goes up as soon as the offer opens, before any answer is given.
    EXPECT_TRUE(w.T().bIsRevived);
    EXPECT_EQ(w.State(), PAUSE);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(w.T().LoseUI->activeSelf());
}

TEST(LevelRevive, DecliningLosesOnTheNextFrame) {
    // Both buttons must take the same path, so neither can leave the level frozen.
    for (const char* button : {"ReviveMenuUI/Frame/No", "ReviveMenuUI/Frame/Close"}) {
        SCOPED_TRACE(button);
        LevelWorld w(5);
        w.OpenReady();
        RunOut(w);
        w.Press(button);
        EXPECT_FALSE(w.T().ReviveMenuUI->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        // Declining only restores play and the time scale; the loss itself comes from the next
        // frame, which finds the clock still empty.
        EXPECT_EQ(w.State(), PLAYING);
        w.world.Step();
        EXPECT_EQ(w.State(), LOST);
        EXPECT_FLOAT_EQ(w.T().GameTime, 0.0f);
        EXPECT_FALSE(TimerUpdate::Instance->enabled);
        // The panel trails the loss by about half a second: hidden after 0.45 s, shown after 0.55
        // s.
        w.world.Advance(0.45f);
        EXPECT_FALSE(w.T().LoseUI->activeSelf());
        w.world.Advance(0.1f);
        EXPECT_TRUE(w.T().LoseUI->activeSelf());
    }
}

TEST(LevelRevive, AWatchedVideoRefillsTheClockOneSecondAFrame) {
    struct Case {
        const char* name;
        float atTimeOut;  // what the clock holds when the refill starts
        float after;
        int frames;  // frames until the clock runs again
    };
    // Reaching the cap ends the refill at once, without the wait of its last frame.
    const Case cases[] = {{"a plain time-out", 0.0f, 135.0f, 135},
                          {"capped at the full clock", 200.0f, 270.0f, 69}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(5);
        w.OpenReady();
        ASSERT_TRUE(w.ads.IsRewardedLoaded());
        w.ads.rewardedOutcome = FakeAdNetwork::ShowOutcome::Watched;
        RunOut(w);
        // Set after the offer is open and time is frozen, so nothing changes the value before the
        // refill starts from it.
        w.T().GameTime = c.atTimeOut;
        w.Press("ReviveMenuUI/Frame/Revive");
        EXPECT_EQ(w.ads.rewardedShows, 1);
        ASSERT_TRUE(w.StepUntil([&] { return !w.T().ReviveMenuUI->activeSelf(); }, 1));
        EXPECT_EQ(w.State(), PLAYING);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        // The level is already PLAYING and jewels may move, but ticking stays off; otherwise the
        // clock would lose time while the refill adds it.
        EXPECT_FALSE(TimerUpdate::Instance->bIsAllowUpdateTick);  // the clock holds while it fills
        EXPECT_TRUE(w.GC().isAllowMoveJewel);
        int frames = 0;
        // The bound of 300 frames, over twice the longest refill here, turns a refill that never
        // ends into a failed count instead of a hang.
        while (!TimerUpdate::Instance->bIsAllowUpdateTick && frames < 300) {
            w.world.Step();
            ++frames;
            EXPECT_LE(w.T().GameTime, Timer::MAX_TIME);
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(w.T().GameTime, c.after);
        const float refilled = w.T().GameTime;
        w.world.Advance(1.0f);
        EXPECT_LT(w.T().GameTime, refilled - 0.9f);  // and runs down again
    }
}

TEST(LevelRevive, ASecondTimeOutLosesAtOnce) {
    LevelWorld w(5);
    w.OpenReady();
    w.ads.rewardedOutcome = FakeAdNetwork::ShowOutcome::Watched;
    RunOut(w);
    w.Press("ReviveMenuUI/Frame/Revive");
    // The refill takes 135 frames, so 150 steps end it before RunOut() empties the clock again.
    // Any sooner, the refill could still add seconds to it.
    w.world.Step(150);
    RunOut(w);
    EXPECT_EQ(w.State(), LOST);
    EXPECT_FALSE(w.T().ReviveMenuUI->activeSelf());
}

TEST(LevelRevive, WithoutARewardThePanelStays) {
    struct Case {
        const char* name;
        bool fill;
        FakeAdNetwork::ShowOutcome outcome;
        // Without fill no video is shown, hence 0; a video closed early counts as one show but
        // brings no reward.
        int shows;
    };
    const Case cases[] = {
        {"no video on either network", false, FakeAdNetwork::ShowOutcome::Watched, 0},
        {"the video was closed early", true, FakeAdNetwork::ShowOutcome::Closed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(5);
        w.ads.fill = c.fill;
        w.OpenReady();
        w.ads.rewardedOutcome = c.outcome;
        RunOut(w);
        // Taken after the time-out, so the check below proves that a failed attempt adds no
        // seconds. The offer stays open and the player can still decline or try again.
        const float left = w.T().GameTime;
        w.Press("ReviveMenuUI/Frame/Revive");
        w.world.Step(10);
        EXPECT_EQ(w.ads.rewardedShows, c.shows);
        EXPECT_TRUE(w.T().ReviveMenuUI->activeSelf());
        EXPECT_EQ(w.State(), PAUSE);
        EXPECT_FLOAT_EQ(w.T().GameTime, left);
    }
}

TEST(LevelRevive, ClassicModeHasNoClockToRunOut) {
    LevelWorld w(2, 0);
    w.OpenReady();
    // An empty clock would open the offer in arcade; here three frames must pass without any
    // effect.
    w.T().GameTime = 0;
    w.world.Step(3);
    EXPECT_EQ(w.State(), PLAYING);
    EXPECT_FALSE(w.T().ReviveMenuUI->activeSelf());
}

TEST(LevelLose, TheLosePanelShowsTheScoreOfTheGame) {
    struct Case {
        const char* name;
        int level, mode, score, storedBest;
        const char* shown;
        const char* best;
        int bestAfter;  // "classichightscore" afterwards
    };
    // Each finished classic level counts 5000 points: level 3 with 2000 shows 2 * 5000 + 2000 =
    // 12000, level 2 with 100 shows 5100. Only a higher classic total replaces the stored best,
    // and arcade leaves the classic key alone.
    const Case cases[] = {
        {"classic level 3 counts two finished levels", 3, 0, 2000, 0, "12000", "12000", 12000},
        {"classic below the best keeps it", 2, 0, 100, 40000, "5100", "40000", 40000},
        {"arcade shows the plain score", 3, 1, 2000, 0, "2000", "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(c.level, c.mode);
        PLayerInfo::MapPlayer->HightScore = c.storedBest;
        // With no best the key is left out, so the default of 0 in the later GetInt also covers a
        // key that was never written.
        if (c.storedBest) w.Store().SetInt("classichightscore", c.storedBest);
        w.OpenReady();
        w.Info().Score = c.score;
        w.T().Lost();
        EXPECT_EQ(w.State(), LOST);
        EXPECT_TRUE(w.T().NoSelect->activeSelf());
        ASSERT_TRUE(w.StepUntil([&] { return w.T().LoseUI->activeSelf(); }, 1));
        EXPECT_EQ(LevelWorld::TextOf("LoseUI/Frame/Score"), c.shown);
        EXPECT_EQ(LevelWorld::TextOf("LoseUI/Frame/Best"), c.best);
        EXPECT_EQ(w.Store().GetInt("classichightscore", 0), c.bestAfter);
        ASSERT_FALSE(w.analytics.progressions.empty());
        // The last progression event is read, since opening the level may have sent others before
        // it. It names the level and carries no score.
        const auto& last = w.analytics.progressions.back();
        EXPECT_EQ(last.status, ProgressionStatus::Fail);
        EXPECT_EQ(last.names[0], "LOSE_LEVEL_" + std::to_string(c.level));
        EXPECT_FALSE(last.score.has_value());
    }
}

TEST(LevelLose, ClassicTargetMovesStraightToTheNextClassicLevel) {
    LevelWorld w(2, 0);
    w.OpenReady();
    w.T().ClassicLvUp();
    EXPECT_EQ(w.State(), WIN);
    EXPECT_TRUE(w.T().NoSelect->activeSelf());
    // The state turns to WIN at once but the level number waits: still 2 after 0.9 s, and 3 within
    // the next half second. The win panel is left out on this way.
    w.world.Advance(0.9f);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 2);
    ASSERT_TRUE(w.StepUntil([] { return PLayerInfo::MapPlayer->Level == 3; }, 0.5f));
    EXPECT_EQ(PLayerInfo::MODE, 0);
    EXPECT_FALSE(w.T().WinUI->activeSelf());
}

TEST(LevelLose, RestartingClassicStartsOverAtLevelOne) {
    LevelWorld w(4, 0);
    w.OpenReady();
    w.T().Lost();
    ASSERT_TRUE(w.StepUntil([&] { return w.T().LoseUI->activeSelf(); }, 1));
    w.Press("LoseUI/Frame/Restart");
    // The level lost was 4, so this shows that a classic restart begins the whole run again and
    // not the last level.
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
    EXPECT_EQ(PLayerInfo::MODE, 0);
}

// Back on the offer is its close button: the offer goes and the level is lost through the
// decline's own path, with the lose panel; nothing is lost behind an offer still open.
TEST(LevelReviveBack, BackDeclinesTheOffer) {
    LevelWorld w(5);
    w.OpenReady();
    RunOut(w);
    ASSERT_TRUE(w.T().ReviveMenuUI->activeSelf());
    w.Back();
    EXPECT_FALSE(w.T().ReviveMenuUI->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    // Waiting for the panel, not only for LOST, shows that the loss ran through to its end after
    // time was unfrozen.
    ASSERT_TRUE(w.StepUntil([&] { return w.T().LoseUI->activeSelf(); }, 1));
    EXPECT_EQ(w.State(), LOST);
}

// A video started for the revive decides the offer: back while it plays changes nothing,
// and the finished video gives the 135 s, which then run down.
TEST(LevelReviveBack, TheVideoAlwaysGivesTheRevivalItPromises) {
    LevelWorld w(5);
    w.OpenReady();
    ASSERT_TRUE(w.ads.IsRewardedLoaded());
    // Manual leaves the video open until the test sends its events, which gives room to press back
    // in between.
    w.ads.rewardedOutcome = FakeAdNetwork::ShowOutcome::Manual;
    RunOut(w);
    w.Tap("ReviveMenuUI/Frame/Revive");
    ASSERT_EQ(w.ads.rewardedShows, 1);
    w.Back();
    w.world.Step(3);
    EXPECT_TRUE(w.T().ReviveMenuUI->activeSelf());
    EXPECT_EQ(w.State(), PAUSE);
    // The reward is sent before the close, as for a video watched to its end.
    w.ads.EmitRewarded();
    w.ads.EmitRewardedClosed();
    // 135 frames are 2.25 s, so the limit of 4 covers the whole refill.
    ASSERT_TRUE(w.StepUntil([&] { return TimerUpdate::Instance->bIsAllowUpdateTick; }, 4));
    EXPECT_EQ(w.State(), PLAYING);
    // The clock may have begun to run down again by the time the loop stops, hence the tolerance
    // of one second.
    EXPECT_NEAR(w.T().GameTime, 135.0f, 1.0f);
    EXPECT_TRUE(w.ClockRuns());
    EXPECT_FALSE(w.T().LoseUI->activeSelf());
}

}  // namespace
}  // namespace velmora::test
