#include <gtest/gtest.h>

#include "LevelTestSupport.h"

namespace velmora::test {
namespace {

// Play is back: the state, the clock and the board all let the player go on.
void ExpectPlaying(LevelWorld& w) {
    EXPECT_EQ(w.State(), PLAYING);
    EXPECT_TRUE(TimerUpdate::Instance->bIsAllowUpdateTick);
    EXPECT_TRUE(w.GC().isAllowMoveJewel);
    EXPECT_FALSE(w.T().NoSelect->activeSelf());
    EXPECT_TRUE(w.ClockRuns());
}

// Held: paused, the clock stands, no jewel moves.
void ExpectHeld(LevelWorld& w) {
    EXPECT_EQ(w.State(), PAUSE);
    EXPECT_FALSE(w.GC().isAllowMoveJewel);
    EXPECT_FALSE(w.ClockRuns());
}

TEST(LevelSuspension, PauseDuringTheLevelStartOutlastsTheStart) {
    LevelWorld w(7);
    w.Open();
    w.world.Advance(0.5f);
    w.Tap("Hud/Top/Pause");
    ASSERT_TRUE(w.T().PauseUI->activeSelf());
    w.world.Advance(1.5f);  // past the 1.5 s at which the board opens
    EXPECT_TRUE(w.T().PauseUI->activeSelf());
    ExpectHeld(w);
    w.Tap("PauseUI/Frame/Resume");
    EXPECT_FALSE(w.T().PauseUI->activeSelf());
    ExpectPlaying(w);
}

// A panel the level start opens on its own while the pause panel is up: closing it gives
// back only its own hold, and Resume then gives the game back.
TEST(LevelSuspension, APanelOpeningOverThePauseKeepsThePause) {
    struct Case {
        const char* name;
        int level;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"help pages of level 2", 2, "HelpUI", "HelpUI/Frame/Close"},
        {"rate popup of level 20", 20, "RatePopup", "RatePopup/Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(c.level);
        w.OpenReady();
        w.Tap("Hud/Top/Pause");
        ASSERT_TRUE(w.StepUntil([&] { return LevelWorld::Shown(c.panel); }, 1));
        w.Tap(c.close);
        ASSERT_FALSE(LevelWorld::Shown(c.panel));
        EXPECT_TRUE(w.T().PauseUI->activeSelf());
        ExpectHeld(w);
        w.Tap("PauseUI/Frame/Resume");
        ExpectPlaying(w);
    }
}

// The reverse order: closing the pause panel over another panel returns to that panel.
TEST(LevelSuspension, ResumeReturnsToThePanelBeneath) {
    LevelWorld w(3);
    w.OpenReady();
    ASSERT_TRUE(w.StepUntil([&] { return w.T().HelpUI->activeSelf(); }, 1));
    w.T().Pause();  // the keyboard's P reaches the pause panel over the help pages
    ASSERT_TRUE(w.T().PauseUI->activeSelf());
    w.Tap("PauseUI/Frame/Resume");
    EXPECT_FALSE(w.T().PauseUI->activeSelf());
    EXPECT_TRUE(w.T().HelpUI->activeSelf());
    ExpectHeld(w);
    w.Tap("HelpUI/Frame/Close");
    ExpectPlaying(w);
}

TEST(LevelSuspension, BackClosesTheTopmostPanelThenPauses) {
    LevelWorld w(1);
    w.OpenReady();
    ASSERT_TRUE(w.StepUntil([&] { return w.T().HelpUI->activeSelf(); }, 1));
    w.Back();  // the help pages close as their Play button does
    EXPECT_FALSE(w.T().HelpUI->activeSelf());
    EXPECT_FALSE(w.T().PauseUI->activeSelf());
    ExpectPlaying(w);
    w.Back();
    EXPECT_TRUE(w.T().PauseUI->activeSelf());
    ExpectHeld(w);
    w.Back();
    EXPECT_FALSE(w.T().PauseUI->activeSelf());
    ExpectPlaying(w);
}

TEST(LevelSuspension, TheHintOfferHoldsOnlyItsOwnClaim) {
    LevelWorld w(5);
    w.OpenReady();
    w.Sp().m_iHintTime = 0;
    w.Tap("Hud/Top/Hint");
    ASSERT_TRUE(LevelWorld::Shown("RequestHintTable"));
    ExpectHeld(w);
    w.Back();  // back on the offer is its close button
    EXPECT_FALSE(LevelWorld::Shown("RequestHintTable"));
    ExpectPlaying(w);
}

}  // namespace
}  // namespace velmora::test
