#include <gtest/gtest.h>

#include "game/AdsFixture.h"
#include "progress/ServicesHooks.h"

namespace velmora::test {
namespace {

// The progress screens call through their hooks; once the ad object lives they reach it.
TEST(AdsHooks, ScreenCallsReachTheAdObject) {
    AdsWorld t;
    t.SetLevel(10);
    t.Start();
    t.Pump();
    auto& hooks = ServicesHooks::Get();
    hooks.ClearOpenFirstInThisSession();
    EXPECT_FALSE(t.Admob().bIsOpenFirstInThisSession);
    hooks.SetOpenMapLevel();
    EXPECT_TRUE(t.Admob().bIsOpenMapLevel);
    hooks.ShowBanner(true);
    EXPECT_TRUE(t.ads.bannerVisible);
    hooks.ShowBanner(false);
    EXPECT_FALSE(t.ads.bannerVisible);
    // An empty scene is enough here, because the screen property is built from the active scene's
    // name behind an AND_ prefix.
    Engine::Get().RegisterScene("MapScene", [] {});
    t.world.LoadScene("MapScene");
    hooks.AnalyticHitScreen();
    EXPECT_EQ(t.analytics.LastProperty("Player_Current_Screen"),
              std::optional<std::string>("AND_MapScene"));
    hooks.InitProgressionAnalytics();
    EXPECT_EQ(t.analytics.initializeCalls, 1);
    ServicesHooks::Get().Restore();
}

TEST(AdsHooks, LoadingAndMapHooksPlanNotificationsAndRunTheMapRule) {
    AdsWorld t;
    t.Start();
    ServicesHooks::Get().SetNotificationOffline();
    EXPECT_EQ(t.notes.planned.size(), 31u);
    t.SetLevel(3);
    t.Config().iMapScene_ShowRate_TimeNumber = 2;
    t.Config().m_iNumLevelPlayed = 4;
    ServicesHooks::Get().ShowMapRate();
    EXPECT_TRUE(t.Admob().m_bIsShowRateThisSession);
    ServicesHooks::Get().Restore();
}

TEST(AdsHooks, WithoutTheAdObjectTheStandInsAnswer) {
    AdsWorld t;
    t.Start();
    // Destruction completes at the end of a frame, so Instance is null only after the pump below.
    Destroy(&t.Admob().gameObject());
    t.Pump();
    ASSERT_EQ(AdmobManager::Instance, nullptr);
    // Start() has already created a banner, so the check compares with this count and not with
    // zero.
    const int created = t.ads.bannersCreated;
    ServicesHooks::Get().ShowBanner(true);
    EXPECT_EQ(t.ads.bannersCreated, created);
    EXPECT_TRUE(t.world.Logged("Ads: banner shown"));
    ServicesHooks::Get().Restore();
}

}  // namespace
}  // namespace velmora::test
