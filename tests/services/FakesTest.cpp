#include <gtest/gtest.h>

#include "velmora/BuildSettings.h"

#include "ServiceTestSupport.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/FakeVideoNetwork.h"
#include "platform/services/FakeWebClient.h"
#include "platform/services/Services.h"

namespace velmora {
namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name. The
// PlatformSettingsTest cases below use plain TEST and therefore reset the settings themselves.
class FakesTest : public svctest::ServiceTest {};

TEST_F(FakesTest, AdLoadsFollowFillAndArriveOnlyWhenPumped) {
    FakeAdNetwork ads;
    std::vector<std::string> seen;
    RewardedEvents e;
    e.loaded = [&] { seen.push_back("loaded"); };
    e.failedToLoad = [&](const std::string& m) { seen.push_back("failed " + m); };
    ads.SetRewardedEvents(e);

    AdRequest request;
    request.keywords = {"game"};
    request.extras = {{"color_bg", "9B30FF"}};
    ads.LoadRewarded(request, "unit-r");
    // The request alone changes nothing: both the loaded flag and the event wait for the drain.
    EXPECT_FALSE(ads.IsRewardedLoaded());
    svctest::DrainMainThread();
    EXPECT_TRUE(ads.IsRewardedLoaded());
    EXPECT_EQ(ads.rewardedUnitId, "unit-r");
    EXPECT_EQ(ads.lastRequest.extras.at(0).second, "9B30FF");

    // The first ad is still loaded here, so the check after the drain also shows that a failed
    // load leaves no earlier ad available.
    ads.fill = false;
    ads.failMessage = "Network error";
    ads.LoadRewarded(AdRequest{}, "unit-r");
    svctest::DrainMainThread();
    EXPECT_FALSE(ads.IsRewardedLoaded());
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "failed Network error"}));
    // Loads are counted when requested, whether or not they were filled.
    EXPECT_EQ(ads.rewardedLoads, 2);
}

TEST_F(FakesTest, RewardedShowOutcomes) {
    struct Case {
        FakeAdNetwork::ShowOutcome outcome;
        std::vector<std::string> events;
    };
    // Closing early gives "closed" without "rewarded", and a watched ad rewards before it closes.
    // Manual queues nothing, leaving the events to the test.
    const Case cases[] = {
        {FakeAdNetwork::ShowOutcome::Manual, {}},
        {FakeAdNetwork::ShowOutcome::Watched, {"rewarded", "closed"}},
        {FakeAdNetwork::ShowOutcome::Closed, {"closed"}},
    };
    for (const auto& c : cases) {
        FakeAdNetwork ads;
        std::vector<std::string> seen;
        RewardedEvents e;
        e.rewarded = [&](const Reward&) { seen.push_back("rewarded"); };
        e.closed = [&] { seen.push_back("closed"); };
        ads.SetRewardedEvents(e);
        ads.rewardedOutcome = c.outcome;
        EXPECT_FALSE(ads.ShowRewarded());  // nothing loaded
        ads.SetRewardedLoaded(true);
        EXPECT_TRUE(ads.ShowRewarded());
        // The ad is spent by the show itself, before any event has been delivered.
        EXPECT_FALSE(ads.IsRewardedLoaded());
        svctest::DrainMainThread();
        EXPECT_EQ(seen, c.events);
        // Two calls were made, but the refused one is not counted.
        EXPECT_EQ(ads.rewardedShows, 1);
    }
}

TEST_F(FakesTest, TestFiresEveryRewardedEventItself) {
    FakeAdNetwork ads;
    std::vector<std::string> seen;
    RewardedEvents e;
    e.rewarded = [&](const Reward& r) { seen.push_back("rewarded " + r.type); };
    e.failedToLoad = [&](const std::string& m) { seen.push_back("failed " + m); };
    e.loaded = [&] { seen.push_back("loaded"); };
    e.closed = [&] { seen.push_back("closed"); };
    e.leavingApplication = [&] { seen.push_back("leaving"); };
    ads.SetRewardedEvents(e);
    // The Emit calls queue their events too: nothing is seen until the drain, which then delivers
    // them in the order they were emitted.
    ads.EmitRewardedLoaded();
    ads.EmitLeavingApplication();
    ads.EmitRewarded({"coins", 5});
    ads.EmitRewardedClosed();
    ads.EmitRewardedFailedToLoad("timeout");
    EXPECT_TRUE(seen.empty());
    svctest::DrainMainThread();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "leaving", "rewarded coins", "closed",
                                              "failed timeout"}));
    EXPECT_FALSE(ads.IsRewardedLoaded());
}

TEST_F(FakesTest, HeldLoadsWaitForTheTestAndReplacedInterstitialsDropTheirs) {
    FakeAdNetwork ads;
    // With autoLoad off, a load stays pending through a drain until CompleteInterstitialLoad()
    // decides its outcome.
    ads.autoLoad = false;
    int loaded = 0;
    InterstitialEvents e;
    e.loaded = [&] { ++loaded; };
    ads.CreateInterstitial("unit-i", e);
    ads.LoadInterstitial(AdRequest{});
    svctest::DrainMainThread();
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    ads.CompleteInterstitialLoad(true);
    svctest::DrainMainThread();
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    EXPECT_EQ(loaded, 1);

    ads.autoLoad = true;
    ads.CreateInterstitial("unit-i", e);
    ads.LoadInterstitial(AdRequest{});
    ads.CreateInterstitial("unit-i", e);  // replaces before the load ends
    svctest::DrainMainThread();
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    // Still 1 from the first half. Had the replaced interstitial's load reported in, the count
    // would be 2, as both were given the same handlers.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ads.interstitialsCreated, 3);
}

TEST_F(FakesTest, BannerStateIsReadable) {
    FakeAdNetwork ads;
    int failed = 0;
    BannerEvents e;
    e.failedToLoad = [&](const std::string&) { ++failed; };
    ads.CreateBanner("unit-b", BannerSize::SmartBanner, AdPosition::Bottom, e);
    ads.fill = false;
    ads.LoadBanner(AdRequest{});
    // Showing and loading are independent: the banner counts as visible although its load is about
    // to fail.
    ads.ShowBanner();
    svctest::DrainMainThread();
    // Fatal on failure, because the next lines dereference the optional.
    ASSERT_TRUE(ads.banner.has_value());
    EXPECT_EQ(ads.banner->unitId, "unit-b");
    EXPECT_EQ(ads.banner->size, BannerSize::SmartBanner);
    EXPECT_TRUE(ads.bannerVisible);
    EXPECT_FALSE(ads.bannerLoaded);
    EXPECT_EQ(failed, 1);
    ads.DestroyBanner();
    EXPECT_FALSE(ads.HasBanner());
}

TEST_F(FakesTest, VideoNetworkPlacementsAndResults) {
    FakeVideoNetwork video;
    std::vector<VideoResult> results;
    auto record = [&](VideoResult r) { results.push_back(r); };
    // Readiness set before Initialize() is remembered but hidden; the placement turns ready after
    // initialising without a second SetReady().
    video.SetReady("rewardedVideo", true);
    EXPECT_FALSE(video.IsReady("rewardedVideo"));  // not initialised
    video.Initialize("game-7", false);
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
    EXPECT_FALSE(video.IsReady("other"));

    video.Show("rewardedVideo", record);  // waits for the test
    EXPECT_TRUE(video.Showing());
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    video.Finish(VideoResult::Skipped);
    // With a result preset, Show() needs no Finish() call; the answer comes with the drain.
    video.nextResult = VideoResult::Finished;
    video.Show("rewardedVideo", record);
    // This placement was never made ready, so its callback gets Failed and the show is not
    // counted: three calls, but shows is 2.
    video.Show("other", record);
    svctest::DrainMainThread();
    EXPECT_EQ(results, (std::vector<VideoResult>{VideoResult::Skipped, VideoResult::Finished,
                                                 VideoResult::Failed}));
    EXPECT_EQ(video.gameId, "game-7");
    EXPECT_EQ(video.shows, 2);
}

TEST_F(FakesTest, WebClientAnswersFromItsTableInAnyOrderTheTestLikes) {
    FakeWebClient web;
    Picture p;
    p.w = 2;
    p.h = 1;
    p.px = {MakeRgba(1, 2, 3), MakeRgba(4, 5, 6)};
    web.SetText("https://s.test/GetVersion.php", R"({"version": {"ver": 3.0}})");
    web.SetPicture("https://s.test/a.png", p);
    // While held, answers wait until released by URL or all together, which lets the test choose
    // their order.
    web.hold = true;
    std::vector<std::string> order;
    web.GetPicture("https://s.test/a.png", [&](PictureAnswer a) {
        order.push_back(a.ok ? "picture" : "picture failed");
        EXPECT_EQ(a.picture.px, p.px);
    });
    web.GetText("https://s.test/GetVersion.php",
                [&](WebAnswer a) { order.push_back(a.ok ? a.body : "text failed"); });
    // No answer was set for this URL, so it fails with "could not connect". It is held like the
    // others, hence three waiting.
    web.GetText("https://s.test/GetListApp.php",
                [&](WebAnswer a) { order.push_back(a.ok ? "list" : a.error); });
    EXPECT_EQ(web.Waiting(), 3);
    // Asked second but released first, so its body leads the list. ReleaseAll() then answers the
    // remaining two in the order they were requested.
    EXPECT_TRUE(web.Release("https://s.test/GetVersion.php"));
    svctest::DrainMainThread();
    EXPECT_EQ(web.ReleaseAll(), 2);
    svctest::DrainMainThread();
    EXPECT_EQ(order, (std::vector<std::string>{R"({"version": {"ver": 3.0}})", "picture",
                                               "could not connect"}));
    EXPECT_EQ(web.CountRequests("https://s.test/a.png"), 1);
    EXPECT_TRUE(
        Log::Contains("WebClient: GET https://s.test/GetListApp.php failed: could not connect"));
}

TEST_F(FakesTest, RegistryHandsOutTheInstalledSet) {
    FakeServices fakes = MakeFakeServices();
    // The set is moved into the registry below, so these non-owning pointers are taken first; they
    // allow a look at the concrete fakes while the set is installed.
    FakeAdNetwork* ads = fakes.ads;
    FakeAnalytics* analytics = fakes.analytics;
    Services::Install(std::move(fakes.services));
    ASSERT_TRUE(Services::Installed());
    EXPECT_EQ(Services::Get().ads.get(), ads);
    Services::Get().analytics->Design("A:B");
    EXPECT_EQ(analytics->designs, std::vector<std::string>{"A:B"});
    EXPECT_TRUE(Services::Get().Cards().empty());
    // With no card on screen the tap is not taken.
    EXPECT_FALSE(Services::Get().OnTap(1, 1));
    Services::Uninstall();
    EXPECT_FALSE(Services::Installed());

    // Reaching for the services before any were installed gets the fakes, loudly.
    Services& s = Services::Get();
    EXPECT_TRUE(Log::Contains("Services: none installed, using the fakes"));
    for (bool set :
         {bool(s.overlays), bool(s.web), bool(s.system), bool(s.ads), bool(s.video),
          bool(s.remoteConfig), bool(s.analytics), bool(s.review), bool(s.notifications)}) {
        EXPECT_TRUE(set);
    }
    // Clears what the fallback Get() set up, so that later tests start with nothing installed.
    Services::Uninstall();
}

TEST_F(FakesTest, DesktopSetIsCompleteAndWritesItsRecordsWhereTold) {
    svctest::TempFolder folder;
    // The test does not create the "data" subfolder itself, so finding records.db there later
    // shows that the folder was made as well. The settings are changed before the services are
    // built from them.
    PlatformSettings::Current().dataFolder = folder.Path() + "/data";
    PlatformSettings::Current().adLoadSeconds = 0.5f;
    Services::Install(MakeDesktopServices());
    Services& s = Services::Get();
    ASSERT_TRUE(s.overlays && s.web && s.system && s.ads && s.video && s.remoteConfig &&
                s.analytics && s.review && s.notifications);
    EXPECT_TRUE(s.analytics->Initialize());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/data/records.db"));

    int loaded = 0;
    BannerEvents e;
    e.loaded = [&] { ++loaded; };
    s.ads->CreateBanner(PlatformSettings::Current().bannerId, BannerSize::SmartBanner,
                        AdPosition::Bottom, e);
    s.ads->LoadBanner(AdRequest{});
    s.ads->ShowBanner();
    // One step of exactly adLoadSeconds is enough to end the load, but its event still needs the
    // drain.
    s.Update(0.5f);
    svctest::DrainMainThread();
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(s.Cards().size(), 1u);
    EXPECT_EQ(s.Cards()[0].kind, OverlayKind::Banner);
    EXPECT_EQ(s.system->PackageId(), PlatformSettings::Current().packageId);
    Services::Uninstall();
}

TEST(PlatformSettingsTest, StartFromTheBuildAndResetBack) {
    // The current settings are shared by the whole process, so an earlier test may have changed
    // them.
    PlatformSettings::Reset();
    PlatformSettings build = PlatformSettings::FromBuild();
    EXPECT_EQ(build.serverUrl, build::kServerUrl);  // empty in a default build: offline
    EXPECT_FALSE(build.packageId.empty());
    EXPECT_EQ(PlatformSettings::Current().packageId, build.packageId);
    PlatformSettings::Current().serverUrl = "http://127.0.0.1:1/";
    // Flipped rather than set to a fixed value, so it differs from the build's whichever that is.
    PlatformSettings::Current().adFill = !build.adFill;
    PlatformSettings::Reset();
    EXPECT_EQ(PlatformSettings::Current().serverUrl, build.serverUrl);
    EXPECT_EQ(PlatformSettings::Current().adFill, build.adFill);
}

TEST(PlatformSettingsTest, JoinUrlPutsOneSlashBetween) {
    EXPECT_EQ(JoinUrl("https://a.test/api/", "GetVersion.php"),
              "https://a.test/api/GetVersion.php");
    EXPECT_EQ(JoinUrl("https://a.test/api", "/GetVersion.php"),
              "https://a.test/api/GetVersion.php");
    // Every slash at the joint collapses into one, while the pair after "https:" stays.
    EXPECT_EQ(JoinUrl("https://a.test//", "//x"), "https://a.test/x");
}

// Puts an environment variable back as it was when the test ends.
class SavedEnv {
  public:
    // Keeps only the pointer to the name, so the name must outlive this object; string literals
    // do.
    explicit SavedEnv(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        // Tells an unset variable from an empty one, which are restored differently.
        had_ = v != nullptr;
        // Copied, since a later setenv() may invalidate the text getenv() returned.
        if (had_) value_ = v;
    }
    ~SavedEnv() {
        if (had_) {
            setenv(name_, value_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string value_;
};

TEST(PlatformSettingsTest, DataFolderFollowsTheSettingThenTheEnvironment) {
    // Saved before the first change below, and restored even if the test leaves early.
    SavedEnv xdg("XDG_DATA_HOME"), home("HOME");
    PlatformSettings::Reset();
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(DataFolder(), "/srv/xdg/velmora");
    setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    EXPECT_EQ(DataFolder(), "/home/tester/.local/share/velmora");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(RecordsPath(), "/home/tester/.local/share/velmora/records.db");
    // Not absolute: the home folder from the user database, as the settings store finds it.
    setenv("HOME", "nowhere", 1);
    // The real home folder depends on the machine, so the result is compared with the settings
    // store's instead of a fixed path.
    EXPECT_EQ(DataFolder(), SettingsStore::DataFolder().string());
    EXPECT_NE(DataFolder().find("/.local/share/velmora"), std::string::npos);
    unsetenv("HOME");
    EXPECT_EQ(RecordsPath(), SettingsStore::DataFolder().string() + "/records.db");
    // An explicit setting beats the environment and is used as it stands, whereas "/srv/xdg" above
    // had "/velmora" appended.
    PlatformSettings::Current().dataFolder = "/tmp/velmora-test-data";
    EXPECT_EQ(RecordsPath(), "/tmp/velmora-test-data/records.db");
    PlatformSettings::Reset();
}

}  // namespace
}  // namespace velmora
