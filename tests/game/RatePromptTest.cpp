/*
 * Tests the rating flow of the map: a yes that raises a stored count and picks between the in-app
 * review and the store page, the review request with its ticket, and the rule that decides when
 * the popup is due. The fixture adds the popup to the ads world; tests set the level, the play
 * count and the configuration, call the code directly and read the fakes. A review takes some time
 * and several frames, so those tests advance the clock before they look.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/AdsFixture.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/System.h"
#include "progress/CameraMovement.h"
#include "services/ControlRate.h"
#include "services/RatePrompt.h"

namespace velmora::test {
namespace {

struct RateWorld : AdsWorld {
    ControlRate* popup = nullptr;
    RateWorld() {
        Engine::AwakeBatch batch;
        popup = &ControlRate::Build(GameObject::Create("Canvas"));
    }
    // Sets the count that MapRule() holds against the configured interval.
    void Played(int starts) { Config().m_iNumLevelPlayed = starts; }
};

TEST(RatePrompt, TheFirstYesAsksForTheInAppReview) {
    RateWorld t;
    t.SetLevel(20);
    t.Start();
    t.popup->gameObject().SetActive(true);
    t.popup->OnClickBtnYes();
    EXPECT_EQ(RatePrompt::RateCount(), 1);
    EXPECT_EQ(t.analytics.designs,
              std::vector<std::string>{"CLICK_RATE_MAP_SCENE:SHOW_REVIEW_INAPP:LEVEL_20"});
    // The two ways exclude each other: asking for the in-app review must not open the store page
    // as well.
    EXPECT_TRUE(t.device.opened.empty());
    EXPECT_EQ(t.review.requests, 0);  // asked 0.1 s later
    t.world.Advance(0.2f);
    EXPECT_EQ(t.review.requests, 1);
    EXPECT_EQ(t.review.launches, 1);
    EXPECT_EQ(t.review.lastTicket.id, 1);
    EXPECT_FALSE(t.popup->gameObject().activeSelf());
    // Two more frames let the finished launch drop its ticket.
    t.world.Step(2);
    EXPECT_FALSE(t.Admob()._playReviewInfo.has_value());
}

TEST(RatePrompt, LaterYesesOpenTheStorePageAndNeverTheDialog) {
    for (int before : {1, 6, INT_MAX}) {  // a count edited by hand to the top stays there
        SCOPED_TRACE(before);
        RateWorld t;
        t.SetLevel(50);
        t.Start();
        SettingsStore::Get().SetInt("RATE_COUNT", before);
        t.popup->OnClickBtnYes();
        // Waits five times the 0.1 s delay, so a review request made by mistake would have shown
        // up by now.
        t.world.Advance(0.5f);
        // A count of 6 becomes 7, while INT_MAX stays, since adding one to it would overflow.
        EXPECT_EQ(RatePrompt::RateCount(), before == INT_MAX ? INT_MAX : before + 1);
        EXPECT_EQ(t.review.requests, 0);
        EXPECT_EQ(t.device.opened, std::vector<std::string>{StorePageUrl(t.device.PackageId())});
        EXPECT_EQ(t.analytics.designs,
                  std::vector<std::string>{"CLICK_RATE_MAP_SCENE:SHOW_REVIEW_BY_URL:LEVEL_50"});
    }
}

TEST(RatePrompt, AReviewRequestThatFailsShowsNothing) {
    RateWorld t;
    t.review.requestError = ReviewError::StoreNotFound;
    t.Start();
    t.Pump(5);  // the ad loads and the remote configuration have had their say
    // Taken after the start has settled, so any further line would come from the failed request.
    const size_t lines = t.world.LogLines().size();
    t.Admob().ShowRateInApp();
    t.world.Advance(0.5f);
    EXPECT_EQ(t.review.requests, 1);
    EXPECT_EQ(t.review.launches, 0);
    EXPECT_EQ(t.world.LogLines().size(), lines);
}

TEST(RatePrompt, TheTicketIsKeptWhileTheDialogLaunches) {
    RateWorld t;
    // Holds the launch open, so the ticket can be looked at between request and end.
    t.review.holdLaunch = true;
    t.Start();
    t.Admob().ShowRateInApp();
    t.world.Advance(0.3f);
    // Stops the test here if no launch is waiting, since finishing it below would then mean
    // nothing.
    ASSERT_TRUE(t.review.LaunchWaiting());
    EXPECT_TRUE(t.Admob()._playReviewInfo.has_value());
    t.review.FinishLaunch();
    t.world.Step(2);
    EXPECT_FALSE(t.Admob()._playReviewInfo.has_value());
}

TEST(RatePrompt, HidingTheBannerStopsAReviewRequest) {
    RateWorld t;
    t.Start();
    t.Admob().ShowRateInApp();
    // Comes before the 0.1 s delay has passed, so the request is dropped before it reaches the
    // review service. Changes to the banner code can therefore affect reviews.
    t.Admob().HideBanner();
    t.world.Advance(0.5f);
    EXPECT_EQ(t.review.requests, 0);
}

TEST(RatePrompt, CloseHidesWithoutAsking) {
    RateWorld t;
    t.popup->gameObject().SetActive(true);
    t.popup->Close();
    EXPECT_FALSE(t.popup->gameObject().activeSelf());
    EXPECT_EQ(RatePrompt::RateCount(), 0);
}

TEST(MapRateRule, ModelOneShowsOnlyTheFirstMatchOfARun) {
    RateWorld t;
    t.SetLevel(8);
    t.Config().iMapScene_Show_Model = 1;
    t.Config().iMapScene_ShowRate_TimeNumber = 12;
    std::vector<int> shownAt;
    for (int played = 1; played <= 36; ++played) {
        t.Played(played);
        // Asking has a side effect in model 1: a true answer is also noted in
        // m_bIsShowRateThisSession. That is why 24 and 36, multiples of 12 too, no longer count.
        if (ControlRate::MapRule()) shownAt.push_back(played);
    }
    EXPECT_EQ(shownAt, std::vector<int>{12});
    EXPECT_TRUE(t.Admob().m_bIsShowRateThisSession);
}

TEST(MapRateRule, OtherModelsShowAtEveryMatch) {
    RateWorld t;
    t.SetLevel(8);
    t.Config().iMapScene_Show_Model = 2;
    t.Config().iMapScene_ShowRate_TimeNumber = 12;
    std::vector<int> shownAt;
    // Starts at 0 because 0 is also a multiple of 12 and still must not show the popup.
    for (int played = 0; played <= 36; ++played) {
        t.Played(played);
        if (ControlRate::MapRule()) shownAt.push_back(played);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{12, 24, 36}));
    EXPECT_FALSE(t.Admob().m_bIsShowRateThisSession);
}

TEST(MapRateRule, WhatKeepsThePopupAway) {
    struct Case {
        const char* name;
        bool allowed;
        int interval;
        int level;  // 0: no level chosen in this run
        int played;
        bool shows;
    };
    // With an interval of 9, 18 plays match and 17 leave a remainder of 8. An interval of 0 has to
    // be turned away before any division, and 0 plays are refused although 0 divides evenly.
    const Case cases[] = {
        {"a match", true, 9, 3, 18, true},        {"switched off remotely", false, 9, 3, 18, false},
        {"interval 0", true, 0, 3, 18, false},    {"no level chosen", true, 9, 0, 18, false},
        {"nothing played", true, 9, 3, 0, false}, {"between matches", true, 9, 3, 17, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own world, or a level chosen in one would carry over to the case
        // that has none.
        RateWorld t;
        if (c.level > 0) t.SetLevel(c.level);
        t.Config().bMapScene_Show_MenuRate = c.allowed;
        t.Config().iMapScene_ShowRate_TimeNumber = c.interval;
        t.Played(c.played);
        SettingsStore::Get().SetInt("RATE_COUNT", 6);  // the map popup does not look at it
        EXPECT_EQ(ControlRate::MapRule(), c.shows);
    }
}

TEST(MapRateRule, AMatchShowsTheMapsPopup) {
    RateWorld t;
    t.SetLevel(2);
    // An interval of 1 makes the first play a match at once.
    t.Config().iMapScene_ShowRate_TimeNumber = 1;
    t.Played(1);
    auto& cam = GameObject::Create("Main Camera")->AddComponent<CameraMovement>();
    // The popup is reached through the camera's Rate, so this link must be set before
    // ShowMapRate() is called.
    cam.Rate = &t.popup->gameObject();
    ControlRate::ShowMapRate();
    EXPECT_TRUE(t.popup->gameObject().activeSelf());
}

}  // namespace
}  // namespace velmora::test
