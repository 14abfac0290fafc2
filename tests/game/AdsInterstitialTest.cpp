/*
 * Pins down when a request for a full-screen ad really shows one, depending on placement, player
 * level, call counter, session flag and load state. Most tests call Start(), which makes the ad
 * object request its ads, then Pump() so that the posted load result arrives, and then call
 * ShowInterstitialAds and read the fake network's counts. A placement's counter stands at 1 before
 * any call has counted, so a test that expects no counting looks for 1, not 0.
 */
#include <gtest/gtest.h>

#include "game/AdsFixture.h"
#include "platform/services/PlatformSettings.h"

namespace velmora::test {
namespace {

// Ties a menu value to the AdmobManager members that hold its limit and its counter. They are
// member pointers, so one loop can set and read them with .* on the fresh ad object of each pass.
struct Placement {
    const char* name;
    ShowAdsMenu menu;
    int AdmobManager::*max;
    int AdmobManager::*count;
};

// The placements with a limit and a counter. WorldSelect and FreeCoin have neither here and get a
// test of their own.
const Placement kPaced[] = {
    {"map", ShowAdsMenu::Map, &AdmobManager::m_nMaxCountMenuMap, &AdmobManager::m_nCountMenuMap},
    {"gameplay", ShowAdsMenu::Gameplay, &AdmobManager::m_nMaxCountMenuGameplay,
     &AdmobManager::m_nCountMenuGameplay},
    {"win", ShowAdsMenu::Win, &AdmobManager::m_nMaxCountMenuWin, &AdmobManager::m_nCountMenuWin},
    {"lose", ShowAdsMenu::Lose, &AdmobManager::m_nMaxCountMenuLose,
     &AdmobManager::m_nCountMenuLose},
    {"up level", ShowAdsMenu::UpLevel, &AdmobManager::m_nMaxCountMenuUpLevel,
     &AdmobManager::m_nCountMenuUpLevel},
    {"pause", ShowAdsMenu::Pause, &AdmobManager::m_nMaxCountPause,
     &AdmobManager::m_nCountMenuPause},
    {"home", ShowAdsMenu::MainMenu, &AdmobManager::m_nMaxCountMenuHome,
     &AdmobManager::m_nCountMenuHome},
};

TEST(AdsInterstitial, ChildDirectedTreatmentFollowsTheBuildSetting) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // This has to be set before Start(), which builds the request. The setting is shared by
        // the whole process, so Reset() after the loop keeps the last value out of later tests.
        PlatformSettings::Current().adChildDirected = on;
        AdsWorld t;
        t.Start();
        EXPECT_EQ(t.ads.lastRequest.childDirected, on);
        EXPECT_EQ(t.ads.lastRequest.gender, "");
    }
    PlatformSettings::Reset();
}

TEST(AdsInterstitial, StartAsksForEveryKindOfAdWithAFreshRequest) {
    AdsWorld t;
    t.Start();
    EXPECT_EQ(t.ads.bannersCreated, 1);
    EXPECT_EQ(t.ads.interstitialsCreated, 1);
    EXPECT_EQ(t.ads.interstitialLoads, 1);
    EXPECT_EQ(t.ads.rewardedLoads, 1);
    EXPECT_EQ(t.video.initializeCalls, 1);
    EXPECT_FALSE(t.video.testMode);
    EXPECT_TRUE(t.world.Logged("Admob: REQUEST BANNER!"));
    EXPECT_TRUE(t.world.Logged("Admob: REQUEST INTERSTITIAL!"));

    const AdRequest& r = t.ads.lastRequest;
    EXPECT_EQ(r.testDevices, std::vector<std::string>{""});
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, "") << "no made-up gender";
    EXPECT_TRUE(r.childDirected) << "the build's setting, on by default";
    ASSERT_EQ(r.extras.size(), 1u);
    EXPECT_EQ(r.extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
}

TEST(AdsInterstitial, ResultsBelowTheAdsLevelShowNothingAndDoNotCount) {
    for (ShowAdsMenu menu : {ShowAdsMenu::Win, ShowAdsMenu::Lose}) {
        AdsWorld t;
        t.SetLevel(4);  // the minimum starts at 5
        t.Start();
        t.Pump();
        ASSERT_TRUE(t.ads.IsInterstitialLoaded());
        // With a max of 3, two counted calls would move a counter on from 1. Finding both still at
        // 1 shows that the level check comes before the counting.
        t.Admob().m_nMaxCountMenuWin = t.Admob().m_nMaxCountMenuLose = 3;
        t.Admob().ShowInterstitialAds(menu);
        t.Admob().ShowInterstitialAds(menu);
        EXPECT_EQ(t.ads.interstitialShows, 0);
        EXPECT_EQ(t.Admob().m_nCountMenuWin, 1);
        EXPECT_EQ(t.Admob().m_nCountMenuLose, 1);
        EXPECT_EQ(t.ads.interstitialsCreated, 1);  // no new load either
    }
}

TEST(AdsInterstitial, MaxOfZeroNeverShowsAndNeverCounts) {
    for (const auto& p : kPaced) {
        SCOPED_TRACE(p.name);
        AdsWorld t;
        // Level 50 clears the level gate and the pump loads an ad, so the max of 0 is the only
        // thing left to hold the ad back.
        t.SetLevel(50);
        t.Start();
        t.Pump();
        t.Admob().*p.max = 0;
        for (int i = 0; i < 4; ++i) t.Admob().ShowInterstitialAds(p.menu);
        EXPECT_EQ(t.ads.interstitialShows, 0);
        EXPECT_EQ(t.Admob().*p.count, 1);
    }
}

TEST(AdsInterstitial, MaxOfNShowsOnTheNthAnd2NthCall) {
    for (const auto& p : kPaced) {
        if (p.menu == ShowAdsMenu::MainMenu) continue;  // once per run, below
        for (int n : {1, 3}) {
            SCOPED_TRACE(std::string(p.name) + " max " + std::to_string(n));
            AdsWorld t;
            t.SetLevel(50);
            t.Start();
            t.Pump(3);  // remote configuration has had its say
            t.Admob().*p.max = n;
            std::vector<int> shownAt;
            // The loop stops one call short of a third show. For n = 3 it makes 8 calls and
            // expects shows at 3 and 6; for n = 1 it makes 2 calls and expects shows at 1 and 2.
            for (int call = 1; call <= 3 * n - 1; ++call) {
                t.Pump();  // the interstitial asked for after each show loads
                const int before = t.ads.interstitialShows;
                t.Admob().ShowInterstitialAds(p.menu);
                if (t.ads.interstitialShows > before) shownAt.push_back(call);
            }
            EXPECT_EQ(shownAt, (std::vector<int>{n, 2 * n}));
        }
    }
}

TEST(AdsInterstitial, ShowingAsksForTheNextOne) {
    AdsWorld t;
    t.SetLevel(10);
    t.Start();
    t.Pump();
    t.Admob().ShowInterstitialAds(ShowAdsMenu::Win);
    EXPECT_EQ(t.ads.interstitialShows, 1);
    // One interstitial comes from Start() and one is requested right after the show. The
    // replacement still needs a pump before it counts as loaded.
    EXPECT_EQ(t.ads.interstitialsCreated, 2);
    EXPECT_FALSE(t.world.Logged("=> Interstitial is not load!"));
    t.Pump();
    EXPECT_TRUE(t.ads.IsInterstitialLoaded());
}

TEST(AdsInterstitial, NotLoadedYetIsDroppedAndANewLoadStarts) {
    AdsWorld t;
    t.SetLevel(10);
    // This must come before Start(), which issues the first load. With autoLoad off, that load is
    // still pending after the pump.
    t.ads.autoLoad = false;  // the first interstitial is still loading
    t.Start();
    t.Pump();
    ASSERT_FALSE(t.ads.IsInterstitialLoaded());
    // Both baselines are taken after Start(), so the +1 checks below measure only what the refused
    // show requested.
    const int created = t.ads.interstitialsCreated;
    const int loads = t.ads.interstitialLoads;
    t.Admob().ShowInterstitialAds(ShowAdsMenu::Lose);
    EXPECT_TRUE(t.world.Logged("=> Interstitial is not load!"));
    EXPECT_EQ(t.ads.interstitialShows, 0);
    EXPECT_EQ(t.ads.interstitialsCreated, created + 1);
    EXPECT_EQ(t.ads.interstitialLoads, loads + 1);
}

TEST(AdsInterstitial, HomeShowsOnlyOnTheFirstVisitOfARun) {
    AdsWorld t;
    t.Start();
    t.Pump();
    // The home placement is not gated by level.
    t.Admob().ShowInterstitialAds(ShowAdsMenu::MainMenu);
    EXPECT_EQ(t.ads.interstitialShows, 1);
    EXPECT_FALSE(t.Admob().bIsOpenFirstInThisSession);
    // This pump loads the replacement ad, so the refusals that follow come from the first-visit
    // rule and not from a missing interstitial.
    t.Pump();
    t.Admob().ShowInterstitialAds(ShowAdsMenu::MainMenu);
    t.Admob().ShowInterstitialAds(ShowAdsMenu::MainMenu);
    EXPECT_EQ(t.ads.interstitialShows, 1);
    // The counter reads 3 after one show and two refusals, so home visits that show nothing still
    // move it, unlike calls stopped by the level gate.
    EXPECT_EQ(t.Admob().m_nCountMenuHome, 3);
}

TEST(AdsInterstitial, FreeCoinAlwaysAsksAndWorldSelectNever) {
    AdsWorld t;
    t.Start();
    t.Pump();
    // An ad is loaded at this point, so the zero shows below are due to the placement itself. The
    // placement is still recorded in m_eShowAdsMenu.
    t.Admob().ShowInterstitialAds(ShowAdsMenu::WorldSelect);
    EXPECT_EQ(t.ads.interstitialShows, 0);
    EXPECT_EQ(t.Admob().m_eShowAdsMenu, ShowAdsMenu::WorldSelect);
    // This world has no level chosen, which makes CanShowAd() false, so the show also proves that
    // this placement skips the level gate.
    t.Admob().ShowInterstitialAds(ShowAdsMenu::FreeCoin);
    EXPECT_EQ(t.ads.interstitialShows, 1);
}

TEST(AdsInterstitial, SwitchedOffRemembersThePlacementOnly) {
    AdsWorld t;
    t.SetLevel(10);
    t.Start();
    t.Pump();
    // The level allows ads and one is loaded, so this switch alone blocks the show. It also stops
    // the call before counting, which leaves the Win counter at 1.
    t.Admob().m_bIsUseInterstitialAds = false;
    t.Admob().ShowInterstitialAds(ShowAdsMenu::Win);
    EXPECT_EQ(t.Admob().m_eShowAdsMenu, ShowAdsMenu::Win);
    EXPECT_EQ(t.ads.interstitialShows, 0);
    EXPECT_EQ(t.Admob().m_nCountMenuWin, 1);
}

TEST(AdsInterstitial, TheAdsLevelFollowsConfigure) {
    struct Case {
        int level, minimum;
        bool can;
    };
    // The gate is inclusive: level 5 passes a minimum of 5 and level 4 does not. The rows with a
    // minimum of 4 show that the limit is read from Configure and not fixed at 5.
    for (const Case c :
         {Case{4, 5, false}, Case{5, 5, true}, Case{4, 4, true}, Case{3, 4, false}}) {
        AdsWorld t;
        t.SetLevel(c.level);
        t.Config().iMinLevel_ShowAdsFull = c.minimum;
        EXPECT_EQ(t.Admob().CanShowAd(), c.can) << c.level << " vs " << c.minimum;
    }
    AdsWorld none;  // no level chosen yet
    EXPECT_FALSE(none.Admob().CanShowAd());
}

TEST(AdsInterstitial, ALaterCopyRemovesItself) {
    AdsWorld t;
    t.Start();
    AdmobManager* first = AdmobManager::Instance;
    {
        Engine::AwakeBatch batch;
        GameObject::Create("AdmobManager copy")->AddComponent<AdmobManager>();
    }
    // The copy leaves during this frame, so the lookups below only make sense after it.
    t.Pump();
    EXPECT_EQ(AdmobManager::Instance, first);
    EXPECT_EQ(Engine::Get().Find("AdmobManager copy"), nullptr);
    EXPECT_EQ(t.ads.bannersCreated, 1);  // the copy asked for nothing
}

}  // namespace
}  // namespace velmora::test
