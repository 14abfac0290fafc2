/*
 * The ad networks are tested without real waiting: the tests step the overlay layer by hand and
 * then drain the events posted to the main thread. A load or a video runs down as the layer is
 * updated, its outcome is posted, and draining hands it to callbacks that append to a list the
 * test compares. Taps enter through the same layer, and the cards it reports show what would be on
 * screen. Both networks are given one layer, and the second refuses to show while the first has a
 * full-screen ad up.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopVideoNetwork.h"

namespace velmora {
namespace {

// What reached the game, in order, as one text per event.
struct Events {
    std::vector<std::string> seen;
    // The callbacks hold a pointer to this object, so it must stay in place for as long as they
    // may be called. The reward's type is part of the text: a reward of type "reward" is recorded
    // as "rewarded reward".
    RewardedEvents Rewarded() {
        RewardedEvents e;
        e.rewarded = [this](const Reward& r) { seen.push_back("rewarded " + r.type); };
        e.failedToLoad = [this](const std::string& m) { seen.push_back("failed " + m); };
        e.loaded = [this] { seen.push_back("loaded"); };
        e.closed = [this] { seen.push_back("closed"); };
        e.leavingApplication = [this] { seen.push_back("leaving"); };
        return e;
    }
    InterstitialEvents Interstitial() {
        InterstitialEvents e;
        e.loaded = [this] { seen.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& m) { seen.push_back("failed " + m); };
        e.opening = [this] { seen.push_back("opening"); };
        e.closed = [this] { seen.push_back("closed"); };
        return e;
    }
    // Only the outcome of a load is recorded for banners; whether one is visible is checked
    // through the overlay cards instead.
    BannerEvents Banner() {
        BannerEvents e;
        e.loaded = [this] { seen.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& m) { seen.push_back("failed " + m); };
        return e;
    }
};

class AdStandInTest : public svctest::ServiceTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the values below hold whatever it sets.
        ServiceTest::SetUp();
        auto& s = PlatformSettings::Current();
        // These settings are shared through Current(), so a test that turns fill off would affect
        // later ones if it were not set again here. The frame steps in the tests are chosen to fit
        // the times: 1 s to load, 3 s until an interstitial can be closed, 5 s of video.
        s.adFill = true;
        s.adLoadSeconds = 1.0f;
        s.interstitialCloseDelay = 3.0f;
        s.rewardedVideoSeconds = 5.0f;
    }
    // One frame of the game: the overlays advance, then posted events reach the game.
    void Frame(float dt) {
        // Updating before draining lets an event posted in this step arrive within the same call.
        // A tap or a show posts outside a frame, so tests drain by hand after those when no time
        // should pass.
        overlays_.Update(dt);
        svctest::DrainMainThread();
    }
    // Brings a rewarded video to the loaded state and forgets the events of getting there, so that
    // a test sees only what showing it causes.
    void LoadRewarded() {
        ads_.LoadRewarded(AdRequest{}, "unit-rewarded");
        Frame(1.0f);
        ASSERT_TRUE(ads_.IsRewardedLoaded());
        events_.seen.clear();
    }

    // Declared before the networks because members are built in this order and destroyed in
    // reverse: the layer exists before a network receives it and outlasts it.
    OverlayLayer overlays_;
    DesktopAdNetwork ads_{overlays_};
    Events events_;
};

TEST_F(AdStandInTest, RewardedLoadTakesTheSimulatedTime) {
    ads_.SetRewardedEvents(events_.Rewarded());
    ads_.LoadRewarded(AdRequest{}, "unit-rewarded");
    Frame(0.9f);
    EXPECT_FALSE(ads_.IsRewardedLoaded());
    EXPECT_TRUE(events_.seen.empty());
    // 0.9 s and 0.1 s make up the 1 s load time exactly, so a load is done when the time is
    // reached, not only once it is passed.
    Frame(0.1f);
    EXPECT_TRUE(ads_.IsRewardedLoaded());
    EXPECT_EQ(events_.seen, std::vector<std::string>{"loaded"});
}

TEST_F(AdStandInTest, RewardedWithoutFillFailsToLoad) {
    PlatformSettings::Current().adFill = false;
    ads_.SetRewardedEvents(events_.Rewarded());
    ads_.LoadRewarded(AdRequest{}, "unit-rewarded");
    Frame(1.0f);
    EXPECT_FALSE(ads_.IsRewardedLoaded());
    EXPECT_EQ(events_.seen, std::vector<std::string>{"failed No fill"});
    EXPECT_TRUE(Log::Contains("Ads: rewarded video failed to load: No fill"));
    // With nothing loaded, showing returns false and logs the reason instead of putting up a card.
    EXPECT_FALSE(ads_.ShowRewarded());
    EXPECT_TRUE(Log::Contains("Ads: no rewarded video loaded"));

    // Fill can come back while the game runs.
    PlatformSettings::Current().adFill = true;
    // The same network object succeeds now, so the fill setting is not fixed when the network is
    // made.
    ads_.LoadRewarded(AdRequest{}, "unit-rewarded");
    Frame(1.0f);
    EXPECT_TRUE(ads_.IsRewardedLoaded());
}

TEST_F(AdStandInTest, RewardedWatchedToTheEndRewardsThenCloses) {
    ads_.SetRewardedEvents(events_.Rewarded());
    LoadRewarded();
    ASSERT_TRUE(ads_.ShowRewarded());
    EXPECT_FALSE(ads_.IsRewardedLoaded());  // used up; the game loads the next
    // No frame has run since the show, so the card is up at once with its full 5 s left.
    auto cards = overlays_.Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, OverlayKind::RewardedVideo);
    EXPECT_TRUE(cards[0].modal);
    EXPECT_FLOAT_EQ(cards[0].secondsLeft, 5.0f);
    ASSERT_EQ(cards[0].buttons.size(), 2u);
    EXPECT_EQ(cards[0].buttons[0].label, "Skip");

    for (int i = 0; i < 4; ++i) Frame(1.0f);
    // 4 × 1 s and 0.99 s make 4.99 s, which leaves 0.01 s of the video: still no reward. The next
    // 0.01 s completes it.
    Frame(0.99f);
    EXPECT_TRUE(events_.seen.empty());
    EXPECT_NEAR(overlays_.Cards()[0].secondsLeft, 0.01f, 1e-4f);
    Frame(0.01f);
    // The reward comes before the close, so a game that acts on closing already knows whether it
    // was earned.
    EXPECT_EQ(events_.seen, (std::vector<std::string>{"rewarded reward", "closed"}));
    EXPECT_TRUE(overlays_.Cards().empty());
}

TEST_F(AdStandInTest, RewardedSkippedOnlyCloses) {
    ads_.SetRewardedEvents(events_.Rewarded());
    LoadRewarded();
    ads_.ShowRewarded();
    Frame(2.0f);
    OverlayRect skip = VideoCard::kSkipRect;
    // One unit in from the rectangle's corner is surely inside the button. The drain that follows
    // passes no time, so the close comes from the tap alone.
    EXPECT_TRUE(overlays_.OnTap(skip.x + 1, skip.y + 1));
    svctest::DrainMainThread();
    EXPECT_EQ(events_.seen, std::vector<std::string>{"closed"});
    EXPECT_TRUE(overlays_.Cards().empty());
    // 3 of the 5 s were left at the skip; 10 s more would expose a countdown that outlived its
    // card.
    Frame(10.0f);
    EXPECT_EQ(events_.seen, std::vector<std::string>{"closed"});  // no late reward
}

TEST_F(AdStandInTest, VisitingTheAdvertiserLeavesTheAppButTheVideoGoesOn) {
    ads_.SetRewardedEvents(events_.Rewarded());
    LoadRewarded();
    ads_.ShowRewarded();
    OverlayRect visit = VideoCard::kVisitRect;
    EXPECT_TRUE(overlays_.OnTap(visit.x + 1, visit.y + 1));
    svctest::DrainMainThread();
    EXPECT_EQ(events_.seen, std::vector<std::string>{"leaving"});
    // The tap neither closes the card nor stops the countdown: 5 s later the reward and the close
    // arrive as usual.
    Frame(5.0f);
    EXPECT_EQ(events_.seen, (std::vector<std::string>{"leaving", "rewarded reward", "closed"}));
}

TEST_F(AdStandInTest, FullScreenCardSwallowsEveryTap) {
    ads_.SetRewardedEvents(events_.Rewarded());
    LoadRewarded();
    ads_.ShowRewarded();
    EXPECT_TRUE(overlays_.ModalActive());
    // A true result tells the caller that the tap is used up and must not reach the game. Neither
    // tap may cause an event or remove the card.
    EXPECT_TRUE(overlays_.OnTap(10, 790));   // not a button, still taken
    EXPECT_TRUE(overlays_.OnTap(-50, -50));  // even off the canvas
    svctest::DrainMainThread();
    EXPECT_TRUE(events_.seen.empty());
    ASSERT_EQ(overlays_.Cards().size(), 1u);
}

TEST_F(AdStandInTest, InterstitialClosesOnlyAfterItsDelay) {
    // The interstitial gets its callbacks when it is created, while the rewarded video has them
    // set separately.
    ads_.CreateInterstitial("unit-interstitial", events_.Interstitial());
    ads_.LoadInterstitial(AdRequest{});
    Frame(1.0f);
    ASSERT_TRUE(ads_.IsInterstitialLoaded());
    ASSERT_TRUE(ads_.ShowInterstitial());
    EXPECT_FALSE(ads_.IsInterstitialLoaded());  // shows once
    // Draining without a frame delivers the opening event and leaves the 3 s close delay
    // untouched.
    svctest::DrainMainThread();
    EXPECT_EQ(events_.seen, (std::vector<std::string>{"loaded", "opening"}));

    OverlayRect close = DesktopAdNetwork::kCloseRect;
    // After 2.9 of the 3 s the button is on the card but disabled, so a tap on it is swallowed
    // without effect. A further 0.1 s enables it, and the same tap then closes the card.
    Frame(2.9f);
    auto card = overlays_.Cards().at(0);
    EXPECT_EQ(card.kind, OverlayKind::Interstitial);
    EXPECT_FALSE(card.closable);
    EXPECT_FALSE(card.buttons.at(0).enabled);
    EXPECT_TRUE(overlays_.OnTap(close.x + 1, close.y + 1));  // taken, but too early
    svctest::DrainMainThread();
    EXPECT_EQ(overlays_.Cards().size(), 1u);

    Frame(0.1f);
    EXPECT_TRUE(overlays_.Cards().at(0).closable);
    EXPECT_TRUE(overlays_.OnTap(close.x + 1, close.y + 1));
    svctest::DrainMainThread();
    EXPECT_TRUE(overlays_.Cards().empty());
    EXPECT_EQ(events_.seen.back(), "closed");
    // The close does not bring the ad back: a new load is needed before the next show.
    EXPECT_FALSE(ads_.ShowInterstitial());
    EXPECT_TRUE(Log::Contains("Ads: no interstitial loaded"));
}

TEST_F(AdStandInTest, ReplacedInterstitialDropsTheOldLoad) {
    Events old;
    ads_.CreateInterstitial("unit-interstitial", old.Interstitial());
    ads_.LoadInterstitial(AdRequest{});
    Frame(0.5f);
    // The first load is half done here. The next second takes the clock to 1.5 s, past the 1 s at
    // which it would have ended, yet neither the old callbacks nor the new ones may hear of it.
    ads_.CreateInterstitial("unit-interstitial", events_.Interstitial());
    Frame(1.0f);
    EXPECT_FALSE(ads_.IsInterstitialLoaded());  // the new one was never loaded
    EXPECT_TRUE(old.seen.empty());
    ads_.LoadInterstitial(AdRequest{});
    Frame(1.0f);
    EXPECT_TRUE(ads_.IsInterstitialLoaded());
    EXPECT_EQ(events_.seen, std::vector<std::string>{"loaded"});
}

TEST_F(AdStandInTest, BannerShowsOnlyWhenLoadedAndShown) {
    ads_.CreateBanner("unit-banner", BannerSize::SmartBanner, AdPosition::Bottom, events_.Banner());
    // Showing before loading puts up no card, but the wish is kept: once the load ends, the banner
    // appears without a second call.
    ads_.ShowBanner();
    EXPECT_TRUE(overlays_.Cards().empty());  // not loaded yet
    ads_.LoadBanner(AdRequest{});
    Frame(1.0f);
    EXPECT_EQ(events_.seen, std::vector<std::string>{"loaded"});
    auto cards = overlays_.Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, OverlayKind::Banner);
    EXPECT_FALSE(cards[0].modal);
    EXPECT_FLOAT_EQ(cards[0].rect.x, 0);
    // The design canvas is 480 x 800, so a strip 50 high at the bottom begins at 800 - 50 = 750
    // and runs the full width.
    EXPECT_FLOAT_EQ(cards[0].rect.y, 750);
    EXPECT_FLOAT_EQ(cards[0].rect.w, 480);
    EXPECT_FLOAT_EQ(cards[0].rect.h, 50);
    EXPECT_TRUE(overlays_.OnTap(240, 775));   // on the strip
    // Unlike a full-screen card, a banner takes only the taps on its own rectangle; false leaves
    // the tap to the game.
    EXPECT_FALSE(overlays_.OnTap(240, 400));  // the board is the game's
    ads_.HideBanner();
    EXPECT_TRUE(overlays_.Cards().empty());
    EXPECT_FALSE(overlays_.OnTap(240, 775));
    ads_.DestroyBanner();
    EXPECT_FALSE(ads_.HasBanner());
}

// Only a banner that shows at the bottom keeps a strip of the screen from the game.
TEST_F(AdStandInTest, ABannerShownAtTheBottomKeepsItsStrip) {
    struct Case {
        BannerSize size;
        AdPosition position;
        float strip;
    };
    // The strip is as high as the banner, 250 for the medium rectangle, and it is kept for the
    // corner positions at the bottom as well. Banners at the top or centre keep none.
    const Case cases[] = {{BannerSize::SmartBanner, AdPosition::Bottom, 50},
                          {BannerSize::Banner, AdPosition::BottomLeft, 50},
                          {BannerSize::MediumRectangle, AdPosition::Bottom, 250},
                          {BannerSize::Banner, AdPosition::Top, 0},
                          {BannerSize::Banner, AdPosition::Center, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        // Each pass creates its banner over the last one, which was left hidden, and the new one
        // must also wait for ShowBanner before it takes a strip.
        ads_.CreateBanner("unit-banner", c.size, c.position, events_.Banner());
        ads_.LoadBanner(AdRequest{});
        Frame(1.0f);
        EXPECT_EQ(overlays_.BottomStrip(), 0) << "loaded but not shown";
        ads_.ShowBanner();
        EXPECT_EQ(overlays_.BottomStrip(), c.strip);
        ads_.HideBanner();
        EXPECT_EQ(overlays_.BottomStrip(), 0);
    }
}

TEST_F(AdStandInTest, BannerFailureForgetsNothingButReports) {
    PlatformSettings::Current().adFill = false;
    ads_.CreateBanner("unit-banner", BannerSize::Banner, AdPosition::Top, events_.Banner());
    ads_.LoadBanner(AdRequest{});
    // The show is asked for while the load is still running; when that load fails, the pending
    // wish must not produce an empty card.
    ads_.ShowBanner();
    Frame(1.0f);
    EXPECT_EQ(events_.seen, std::vector<std::string>{"failed No fill"});
    EXPECT_TRUE(overlays_.Cards().empty());
    EXPECT_TRUE(Log::Contains("Ads: banner failed to load: No fill"));
}

TEST(BannerRectTest, SizesAndPositionsOnTheDesignCanvas) {
    struct Case {
        BannerSize size;
        AdPosition position;
        OverlayRect rect;
    };
    // On the 480 x 800 canvas a centred banner 320 wide begins at (480 - 320) / 2 = 80, and the
    // medium rectangle in the centre at (480 - 300) / 2 = 90 and (800 - 250) / 2 = 275. The
    // leaderboard is cut to 480, so right alignment leaves it at x 0. The smart banner spans the
    // width, so left or right makes no difference to it.
    const Case cases[] = {
        {BannerSize::Banner, AdPosition::Bottom, {80, 750, 320, 50}},
        {BannerSize::Banner, AdPosition::Top, {80, 0, 320, 50}},
        {BannerSize::MediumRectangle, AdPosition::Center, {90, 275, 300, 250}},
        {BannerSize::FullBanner, AdPosition::BottomLeft, {0, 740, 468, 60}},
        {BannerSize::Leaderboard, AdPosition::TopRight, {0, 0, 480, 90}},  // wider than the canvas
        {BannerSize::SmartBanner, AdPosition::BottomRight, {0, 750, 480, 50}},
    };
    for (const auto& c : cases) {
        OverlayRect r = DesktopAdNetwork::BannerRect(c.size, c.position);
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.w, c.rect.w);
        EXPECT_FLOAT_EQ(r.h, c.rect.h);
    }
}

TEST_F(AdStandInTest, EmptyAdUnitIdFailsToLoad) {
    ads_.SetRewardedEvents(events_.Rewarded());
    // Fill is on here, so the empty id alone makes the load fail, and the failure arrives as an
    // event like any other.
    ads_.LoadRewarded(AdRequest{}, "");
    Frame(1.0f);
    EXPECT_EQ(events_.seen, std::vector<std::string>{"failed Invalid ad unit id"});
}

TEST_F(AdStandInTest, EventsAfterTheNetworkIsGoneAreDropped) {
    // Held by pointer so that the network can be destroyed between the posting of an event and its
    // delivery.
    auto ads = std::make_unique<DesktopAdNetwork>(overlays_);
    ads->SetRewardedEvents(events_.Rewarded());
    ads->LoadRewarded(AdRequest{}, "unit");
    overlays_.Update(1.0f);  // the loaded event is posted, not yet delivered
    ads.reset();
    // The queued event runs now, after its network has been destroyed, and must end without
    // calling the game's callbacks.
    svctest::DrainMainThread();
    EXPECT_TRUE(events_.seen.empty());
    EXPECT_TRUE(overlays_.Cards().empty());
}

// --- the second video network ---

class VideoStandInTest : public AdStandInTest {
  protected:
    // Uses the layer inherited from the base fixture, which is built first, so the cards of both
    // networks meet in one place.
    DesktopVideoNetwork video_{overlays_};
    std::vector<VideoResult> results_;
    // Each show takes a callback of its own; all of them append to one list, so the results stand
    // in the order in which they were delivered.
    std::function<void(VideoResult)> Record() {
        return [this](VideoResult r) { results_.push_back(r); };
    }
};

TEST_F(VideoStandInTest, ReadyAfterInitialiseAndLoad) {
    EXPECT_FALSE(video_.IsReady("rewardedVideo"));
    video_.Initialize("game-1", false);
    // The first call decides: the test mode stays false although the second asks for true.
    video_.Initialize("game-1", true);  // a second owner initialising changes nothing
    EXPECT_FALSE(video_.TestMode());
    Frame(0.5f);
    EXPECT_FALSE(video_.IsReady("rewardedVideo"));
    Frame(0.5f);
    // Initialize starts the loading by itself; the game makes no load call, and 0.5 s twice fills
    // the 1 s.
    EXPECT_TRUE(video_.IsReady("rewardedVideo"));
    EXPECT_FALSE(video_.IsReady(""));
}

TEST_F(VideoStandInTest, WatchedFinishesSkipSkipsNotReadyFails) {
    // A show that cannot happen still answers its callback, with Failed, so a caller waiting for a
    // result is not left hanging.
    video_.Show("rewardedVideo", Record());  // not initialised
    svctest::DrainMainThread();
    video_.Initialize("game-1", false);
    Frame(1.0f);
    video_.Show("rewardedVideo", Record());
    // Showing uses the video up. After its 5 s have run, the next one loads without being asked
    // for.
    EXPECT_FALSE(video_.IsReady("rewardedVideo"));
    Frame(5.0f);
    Frame(1.0f);  // the next video loads
    video_.Show("rewardedVideo", Record());
    OverlayRect skip = VideoCard::kSkipRect;
    overlays_.OnTap(skip.x + 1, skip.y + 1);
    svctest::DrainMainThread();
    EXPECT_EQ(results_, (std::vector<VideoResult>{VideoResult::Failed, VideoResult::Finished,
                                                  VideoResult::Skipped}));
    EXPECT_TRUE(Log::Contains("VideoNetwork: placement \"rewardedVideo\" is not ready"));
}

TEST_F(VideoStandInTest, NoFillKeepsTryingUntilFillReturns) {
    PlatformSettings::Current().adFill = false;
    video_.Initialize("game-1", false);
    // Two load times pass without fill. The game calls nothing in between, and 1 s after fill
    // returns a video is ready, so the network retries on its own.
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_FALSE(video_.IsReady("rewardedVideo"));
    PlatformSettings::Current().adFill = true;
    Frame(1.0f);
    EXPECT_TRUE(video_.IsReady("rewardedVideo"));
}

TEST_F(VideoStandInTest, OnlyOneFullScreenAdAtATime) {
    video_.Initialize("game-1", false);
    ads_.SetRewardedEvents(events_.Rewarded());
    ads_.LoadRewarded(AdRequest{}, "unit");
    // This one frame loads the videos of both networks, so the refusal below comes from the ad on
    // screen and not from a missing video.
    Frame(1.0f);
    ASSERT_TRUE(ads_.ShowRewarded());
    video_.Show("rewardedVideo", Record());
    svctest::DrainMainThread();
    EXPECT_EQ(results_, std::vector<VideoResult>{VideoResult::Failed});
    EXPECT_TRUE(Log::Contains("VideoNetwork: another ad is on screen"));
    // The refused show adds no card and leaves the first one up.
    EXPECT_EQ(overlays_.Cards().size(), 1u);
}

}  // namespace
}  // namespace velmora
