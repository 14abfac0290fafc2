/*
 * Tests the rating popup of the play screen: showing it pauses a level in play, hiding it resumes
 * the level, and the yes and close buttons differ in when they hide it. The fixture creates the
 * game controller and the ticker that the popup acts on, and the tests switch the popup's object
 * on and off. The results are read from those two, the settings store, the analytics list and the
 * fake review and device.
 */
#include <gtest/gtest.h>

#include "game/AdsFixture.h"
#include "level/TimerUpdate.h"
#include "platform/core/SettingsStore.h"
#include "play/GameController.h"
#include "services/MenuRate.h"

namespace velmora::test {
namespace {

// The play screen's popup over a level: only the play controller and the clock's ticker,
// switched off so they keep still while the popup is tested.
struct PlayRateWorld : AdsWorld {
    GameController* gc = nullptr;
    TimerUpdate* ticker = nullptr;
    MenuRate* popup = nullptr;
    PlayRateWorld() {
        gc = &GameObject::Create("GameController")->AddComponent<GameController>();
        gc->enabled = false;
        ticker = &GameObject::Create("TimerUpdate")->AddComponent<TimerUpdate>();
        ticker->enabled = false;
        // Ticking is allowed beforehand, so finding it off later proves that the popup stopped it.
        ticker->enableUpdateTick();
        Engine::AwakeBatch batch;
        popup = &MenuRate::Build(GameObject::Create("Canvas"));
    }
    void Show(bool on) { popup->gameObject().SetActive(on); }
};

TEST(PlayRatePopup, HoldsALevelInPlayAndGivesItBack) {
    PlayRateWorld t;
    t.Show(true);
    EXPECT_EQ(t.gc->GameState, PAUSE);
    EXPECT_FALSE(t.gc->isAllowMoveJewel);
    EXPECT_FALSE(t.ticker->bIsAllowUpdateTick);
    t.Show(false);
    EXPECT_EQ(t.gc->GameState, PLAYING);
    EXPECT_TRUE(t.gc->isAllowMoveJewel);
    EXPECT_TRUE(t.ticker->bIsAllowUpdateTick);
}

TEST(PlayRatePopup, OtherStatesAreLeftAlone) {
    struct Case {
        const char* name;
        int atShow, whileShown, afterHide;
    };
    // A won level is not turned into a paused one, and a loss that comes while the popup is up is
    // not turned back into play.
    const Case cases[] = {
        {"already won", WIN, WIN, WIN},
        // Hiding looks only at the state then: a pause it did not make is released too.
        {"already paused", PAUSE, PAUSE, PLAYING},
        {"lost while it was up", PLAYING, LOST, LOST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayRateWorld t;
        t.gc->GameState = c.atShow;
        t.Show(true);
        // Written after the popup has reacted: in the last case it replaces the PAUSE that showing
        // the popup set with LOST.
        t.gc->GameState = c.whileShown;
        t.Show(false);
        EXPECT_EQ(t.gc->GameState, c.afterHide);
    }
}

TEST(PlayRatePopup, YesCountsAsksAndClosesAfterATenthOfASecond) {
    PlayRateWorld t;
    t.SetLevel(20);
    t.Start();
    t.Show(true);
    t.popup->OnClickBtnYes();
    EXPECT_EQ(SettingsStore::Get().GetInt("RATE_COUNT"), 1);
    EXPECT_EQ(t.analytics.designs,
              std::vector<std::string>{"CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_INAPP:LEVEL_20"});
    // The popup is still up right after the click; 0.15 s then carries the clock past its delay of
    // a tenth of a second.
    EXPECT_TRUE(t.popup->gameObject().activeSelf());
    t.world.Advance(0.15f);
    EXPECT_FALSE(t.popup->gameObject().activeSelf());
    // Closing by the delay releases the level just as hiding by hand does.
    EXPECT_EQ(t.gc->GameState, PLAYING);
    EXPECT_EQ(t.review.requests, 1);

    // The count is 1 by now, so the second yes takes the other way and opens the store page.
    t.Show(true);
    t.popup->OnClickBtnYes();
    EXPECT_EQ(t.analytics.designs.back(), "CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_BY_URL:LEVEL_20");
    EXPECT_EQ(t.device.opened.size(), 1u);
}

TEST(PlayRatePopup, CloseHidesAtOnce) {
    PlayRateWorld t;
    t.Show(true);
    t.popup->OnClickBtnClose();
    EXPECT_FALSE(t.popup->gameObject().activeSelf());
    EXPECT_EQ(t.gc->GameState, PLAYING);
    EXPECT_EQ(SettingsStore::Get().GetInt("RATE_COUNT"), 0);
}

}  // namespace
}  // namespace velmora::test
