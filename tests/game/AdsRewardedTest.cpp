/*
 * Follows a rewarded video from the request to the caller's reward or skip action, on the primary
 * network and on the second one used as a fallback. A request stores the pair of actions in the ad
 * object; network events are posted and run the matching action in a later frame, so outcomes are
 * checked after Pump(). Tests that need to choose the moment a video ends emit the event by hand.
 * Only one pair is stored, so a newer request takes over from an older one.
 */
#include <gtest/gtest.h>

#include "game/AdsFixture.h"

namespace velmora::test {
namespace {

// Counts what a caller's reward and no-reward actions did.
struct Outcome {
    int ok = 0;
    int skip = 0;
    // The returned action captures this, so an Outcome must not move or go away while a pump can
    // still deliver an event to it.
    AdmobManager::Action Ok() {
        return [this] { ++ok; };
    }
    AdmobManager::Action Skip() {
        return [this] { ++skip; };
    }
};

TEST(AdsRewarded, PrimaryVideoOutcomes) {
    struct Case {
        const char* name;
        FakeAdNetwork::ShowOutcome outcome;
        bool reloadFills;
        int ok, skip;
        const char* line;
    };
    const Case cases[] = {
        {"watched", FakeAdNetwork::ShowOutcome::Watched, true, 1, 0,
         "=============> Admob Video Ads is Rewarded"},
        {"closed early", FakeAdNetwork::ShowOutcome::Closed, true, 0, 0,
         "=============> Admob Video Ads is Closed"},
        // The reload after every show fails: whatever skip action is stored runs.
        {"reload failed", FakeAdNetwork::ShowOutcome::Manual, false, 0, 1,
         "=============> Admob Video Ads is FailedToLoad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld t;
        t.Start();
        t.Pump();
        ASSERT_TRUE(t.Admob().CheckAdmob_RewardAvailable());
        ASSERT_TRUE(t.world.Logged("=============> Admob Video Ads is Loaded"));
        t.ads.rewardedOutcome = c.outcome;
        // Changed only after the first video has loaded, so it governs the reload that the show
        // triggers. In the last row that failed reload is what runs the skip action.
        t.ads.fill = c.reloadFills;
        Outcome o;
        EXPECT_TRUE(t.Admob().TryShowRewardVideo(o.Ok(), o.Skip()));
        EXPECT_EQ(t.ads.rewardedShows, 1);
        EXPECT_EQ(t.ads.rewardedLoads, 2);  // the next one is asked for at once
        EXPECT_EQ(o.ok + o.skip, 0);        // nothing runs inside the call
        t.Pump(2);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.skip, c.skip);
        EXPECT_TRUE(t.world.Logged(c.line));
    }
}

TEST(AdsRewarded, LeavingTheAppOnlyLogs) {
    AdsWorld t;
    t.Start();
    t.Pump();
    Outcome o;
    t.Admob().ShowRewardVideoAds(o.Ok(), o.Skip());
    t.ads.EmitLeavingApplication();
    t.Pump();
    EXPECT_TRUE(t.world.Logged("=============> Admob Video Ads is LeavingApplication"));
    EXPECT_EQ(o.ok + o.skip, 0);
}

TEST(AdsRewarded, PrimaryWithoutAVideoSaysSoAndAsksForOne) {
    AdsWorld t;
    t.ads.autoLoad = false;
    t.Start();
    Outcome o;
    t.Admob().ShowRewardVideoAds(o.Ok(), o.Skip());
    EXPECT_TRUE(t.world.Logged("Video Ads is not available!!!__________________________________"));
    EXPECT_EQ(t.ads.rewardedShows, 0);
    // One load comes from Start() and the other from the call that found no video to show.
    EXPECT_EQ(t.ads.rewardedLoads, 2);
    EXPECT_EQ(t.ads.rewardedUnitId, t.Admob().m_sAndroidRewardVideoID);
}

TEST(AdsRewarded, SecondNetworkOutcomes) {
    struct Case {
        VideoResult result;
        int ok, skip;
    };
    // A skipped video runs the skip action, while a failed one runs neither action and only logs a
    // message.
    for (const Case c : {Case{VideoResult::Finished, 1, 0}, Case{VideoResult::Skipped, 0, 1},
                         Case{VideoResult::Failed, 0, 0}}) {
        SCOPED_TRACE(VideoResultName(c.result));
        AdsWorld t;
        t.ads.fill = false;  // no primary video: the protocol falls back
        t.video.SetReady(AdmobManager::kVideoPlacement, true);
        t.video.nextResult = c.result;
        t.Start();
        t.Pump();
        ASSERT_FALSE(t.Admob().CheckAdmob_RewardAvailable());
        Outcome o;
        EXPECT_TRUE(t.Admob().TryShowRewardVideo(o.Ok(), o.Skip()));
        EXPECT_EQ(t.video.shows, 1);
        EXPECT_EQ(t.video.lastPlacement, "rewardedVideo");
        t.Pump();
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.skip, c.skip);
        // Comparing with the result checks both directions: the message must appear for Failed and
        // must be absent for Finished and Skipped.
        EXPECT_EQ(t.world.Logged("Video Ads was Faild.\n Please check your internet again!"),
                  c.result == VideoResult::Failed);
    }
}

TEST(AdsRewarded, SecondNetworkNotReadySaysSo) {
    AdsWorld t;
    t.Start();
    Outcome o;
    t.Admob().ShowVexaAds(o.Ok(), o.Skip());
    EXPECT_TRUE(t.world.Logged("Video Ads not available.\n Please try again!"));
    EXPECT_EQ(t.video.shows, 0);
    t.Pump(2);
    EXPECT_EQ(o.ok + o.skip, 0);
}

TEST(AdsRewarded, NoVideoOnEitherNetworkRunsNeitherAction) {
    AdsWorld t;
    t.ads.fill = false;
    t.Start();
    t.Pump();
    Outcome o;
    // False tells the caller that neither network had a video. The pumps that follow check that
    // the pair is not run later either.
    EXPECT_FALSE(t.Admob().TryShowRewardVideo(o.Ok(), o.Skip()));
    t.Pump(3);
    EXPECT_EQ(o.ok + o.skip, 0);
    EXPECT_EQ(t.ads.rewardedShows, 0);
    EXPECT_EQ(t.video.shows, 0);
}

TEST(AdsRewarded, ANewVideoReplacesTheStoredPair) {
    AdsWorld t;
    t.Start();
    t.Pump();
    Outcome first, second;
    t.Admob().ShowRewardVideoAds(first.Ok(), first.Skip());
    t.Admob().ShowVexaAds(second.Ok(), second.Skip());  // not ready: only stores the pair
    // The video on show was requested with the first pair, but the reward runs whatever pair is
    // stored when the event arrives, which is now the second.
    t.ads.EmitRewarded();
    t.Pump();
    EXPECT_EQ(first.ok, 0);
    EXPECT_EQ(second.ok, 1);
}

// A panel asks for a video, then the scene changes before the video ends. The action
// holds the panel only through a handle, so it does nothing once the panel is gone.
struct RevivePanel : Behaviour {
    // Points at a counter owned by the test, so the count can still be read after the panel is
    // destroyed.
    int* revived = nullptr;
    void Revive() { ++*revived; }
};

TEST(AdsRewarded, AnActionWhoseOwnerIsGoneDoesNothing) {
    AdsWorld t;
    t.Start();
    t.Pump();
    int revived = 0;
    auto* panelObject = GameObject::Create("RevivePanel");
    auto& panel = panelObject->AddComponent<RevivePanel>();
    panel.revived = &revived;
    RevivePanel* raw = &panel;
    // The lambdas hold a raw pointer, which is valid only while the panel lives. Bind makes each
    // action check its owner first; without it the events below would call into a destroyed panel.
    t.Admob().ShowRewardVideoAds(AdmobManager::Bind(&panel, [raw] { raw->Revive(); }),
                                 AdmobManager::Bind(&panel, [raw] { raw->Revive(); }));
    Destroy(panelObject);
    t.Pump();  // the panel leaves at the end of this frame
    ASSERT_EQ(Engine::Get().Find("RevivePanel"), nullptr);
    t.ads.EmitRewarded();
    // With both events emitted, a reward or a skip action that still ran would raise the count.
    t.ads.EmitRewardedFailedToLoad("gone");
    t.Pump();
    EXPECT_EQ(revived, 0);
    // The event did reach the ad object and was logged; only the owner's action was held back.
    EXPECT_TRUE(t.world.Logged("=============> Admob Video Ads is Rewarded"));
}

TEST(AdsRewarded, AnActionMayAskForTheNextVideo) {
    AdsWorld t;
    t.Start();
    t.Pump();
    int runs = 0;
    // The action stores a copy of itself while it is running, so the ad object has to keep the
    // running action alive while its slot is overwritten.
    std::function<void()> again = [&] {
        ++runs;
        t.Admob().ShowRewardVideoAds(again, [] {});  // replaces the running action
    };
    t.Admob().ShowRewardVideoAds(again, [] {});
    t.ads.EmitRewarded();
    t.Pump();
    // One event runs one action: the pair stored during the run waits for the next event.
    EXPECT_EQ(runs, 1);
}

TEST(AdsRewarded, EventsAfterTheAdObjectIsGoneAreDropped) {
    AdsWorld t;
    t.Start();
    t.Pump();
    Outcome o;
    t.Admob().ShowRewardVideoAds(o.Ok(), o.Skip());
    // The fake network outlives the ad object here, so the event below still has a sender but no
    // receiver.
    Destroy(&t.Admob().gameObject());
    t.Pump();
    ASSERT_EQ(AdmobManager::Instance, nullptr);
    t.ads.EmitRewarded();
    t.Pump();
    EXPECT_EQ(o.ok, 0);
}

}  // namespace
}  // namespace velmora::test
