/*
 * Drives the game's banner calls against a scripted ad network and checks the log, the banner's
 * visibility and the number of requests. Each test sets the level, switches and network behaviour
 * before Start, because Start already makes the first banner request. Pump then lets the network's
 * answer reach the handlers, so what is checked before it differs from what holds after.
 */
#include <gtest/gtest.h>

#include "game/AdsFixture.h"

namespace velmora::test {
namespace {

TEST(AdsBanner, ShowAtTheAdsLevelShowsBelowItHides) {
    struct Case {
        int level;
        bool show;
        const char* line;
        bool visible;
    };
    // The level decides only when a show is asked for: 5 is enough, 4 is not, and at 9 a hide is
    // still a hide.
    const Case cases[] = {
        {5, true, "Admob: Show Banner!", true},
        {4, true, "Admob: Hide Banner!", false},
        {9, false, "Admob: Hide Banner!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        AdsWorld t;
        t.SetLevel(c.level);
        t.Start();
        t.Pump();
        t.ads.bannerVisible = !c.visible;  // whatever it was, the call decides
        t.Admob().ShowBanner(c.show);
        EXPECT_TRUE(t.world.Logged(c.line));
        EXPECT_EQ(t.ads.bannerVisible, c.visible);
        // The request is remembered as asked, not as carried out: at level 4 ShowBanner(true)
        // hides the banner, yet the flag ends up true.
        EXPECT_EQ(t.Admob().m_bIsShowBannerOnLoad, c.show);
    }
}

// Networks may put a banner up by themselves once it loads; the loaded handler keeps it
// only when the game last asked for it to show.
TEST(AdsBanner, ABannerThatLoadsAfterHideStaysHidden) {
    for (bool lastShow : {false, true}) {
        SCOPED_TRACE(lastShow);
        AdsWorld t;
        t.SetLevel(10);
        // With automatic loading off, the load finishes only at CompleteBannerLoad, so ShowBanner
        // is sure to come first.
        t.ads.autoLoad = false;
        t.Start();
        t.Admob().ShowBanner(lastShow);
        t.ads.bannerVisible = true;
        t.ads.CompleteBannerLoad(true);
        t.Pump();
        EXPECT_TRUE(t.world.Logged("____________________OnAdLoaded event received."));
        EXPECT_EQ(t.ads.bannerVisible, lastShow);
    }
}

TEST(AdsBanner, AFailedBannerIsRequestedAfreshByTheNextShow) {
    AdsWorld t;
    t.SetLevel(10);
    t.ads.fill = false;
    t.ads.failMessage = "No fill";
    t.Start();
    t.Pump();
    EXPECT_TRUE(t.world.Logged("______________________Bannerview Failed to load: No fill"));
    EXPECT_FALSE(t.ads.HasBanner());
    t.ads.fill = true;
    t.Admob().ShowBanner(true);
    // The first banner came from Start and was dropped when its load failed; this show makes the
    // second.
    EXPECT_EQ(t.ads.bannersCreated, 2);
    EXPECT_EQ(t.ads.bannerLoads, 2);
    EXPECT_EQ(t.world.LogLines().back(), "Admob: Show Banner!");
    t.Pump();
    EXPECT_TRUE(t.ads.bannerLoaded);
    EXPECT_TRUE(t.ads.bannerVisible);
    // With a view in place, the next call does not ask again.
    t.Admob().ShowBanner(false);
    EXPECT_EQ(t.ads.bannersCreated, 2);
}

TEST(AdsBanner, SwitchedOffBannersDoNothing) {
    AdsWorld t;
    t.SetLevel(10);
    t.Admob().m_bIsUseBannerAds = false;
    t.Start();
    t.Admob().ShowBanner(true);
    EXPECT_EQ(t.ads.bannersCreated, 0);
    EXPECT_FALSE(t.world.Logged("Admob: Show Banner!"));
    // The switch is checked before the request is recorded, so even the flag stays false.
    EXPECT_FALSE(t.Admob().m_bIsShowBannerOnLoad);
}

TEST(AdsBanner, SizeIndexesTheNetworkListInItsOwnOrder) {
    using S = AdmobManager::BannerSize;
    struct Case {
        S game;
        velmora::BannerSize network;
    };
    // Sizes are matched by position, not by name, so FullBanner and LeaderBoard come out swapped.
    const Case cases[] = {
        {S::Banner, velmora::BannerSize::Banner},
        {S::MediumRectangle, velmora::BannerSize::MediumRectangle},
        {S::FullBanner, velmora::BannerSize::Leaderboard},
        {S::LeaderBoard, velmora::BannerSize::FullBanner},
        {S::SmartBanner, velmora::BannerSize::SmartBanner},
    };
    for (const auto& c : cases) {
        AdsWorld t;
        t.Admob().m_eBannerSize = c.game;
        t.Start();
        ASSERT_TRUE(t.ads.banner.has_value());
        EXPECT_EQ(t.ads.banner->size, c.network) << static_cast<int>(c.game);
        EXPECT_EQ(t.ads.banner->position, AdPosition::Bottom);
        EXPECT_EQ(t.ads.banner->unitId, t.Admob().m_sAndroidBannerID);
    }
}

TEST(AdsBanner, HideBannerStopsTheSequencesOfTheAdObject) {
    AdsWorld t;
    t.SetLevel(10);
    t.Start();
    t.Pump();
    t.Admob().ShowBanner(true);
    bool reachedEnd = false;
    // The flag is a parameter, not a capture: the coroutine keeps its parameters, while the lambda
    // object is gone after this statement.
    t.Admob().StartSequence([](bool& flag) -> Seq {
        co_await Wait(0.5f);
        flag = true;
    }(reachedEnd));
    t.Admob().HideBanner();
    // One second is well past the half-second wait, so a sequence still running would have set the
    // flag.
    t.world.Advance(1.0f);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(t.ads.bannerVisible);
}

}  // namespace
}  // namespace velmora::test
