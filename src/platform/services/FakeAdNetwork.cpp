/*
 * Stands in for an ad network by keeping counters and flags in place of real ads. Game calls
 * record what was asked, and load results and events are posted through lifeline_, so handlers run
 * only once the posted tasks are pumped. With autoLoad on, a load posts its own result; otherwise
 * the matching Complete call does. Both routes meet in the Finish methods, which set the loaded
 * flag before calling the handler.
 */
#include "platform/services/FakeAdNetwork.h"

#include "platform/core/Log.h"

namespace velmora {

void FakeAdNetwork::CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position,
                                 BannerEvents events) {
    // Replaces any earlier view together with its handlers, and the new one starts hidden and
    // unloaded. The counters keep running across views.
    banner = BannerView{adUnitId, size, position};
    bannerEvents_ = std::move(events);
    bannerVisible = false;
    bannerLoaded = false;
    ++bannersCreated;
}

void FakeAdNetwork::LoadBanner(const AdRequest& request) {
    if (!banner) return;
    ++bannerLoads;
    lastRequest = request;
    // The value of fill is taken when the load is requested, so changing it before the pump
    // affects later loads only. The failure message is read at delivery.
    if (autoLoad) lifeline_.Post([this, ok = fill] { FinishBannerLoad(ok); });
}

void FakeAdNetwork::CompleteBannerLoad(bool ok) {
    lifeline_.Post([this, ok] { FinishBannerLoad(ok); });
}

void FakeAdNetwork::FinishBannerLoad(bool ok) {
    // The view may have been destroyed between the post and the delivery; the result is then
    // dropped without an event.
    if (!banner) return;
    bannerLoaded = ok;
    if (ok) {
        if (bannerEvents_.loaded) bannerEvents_.loaded();
    } else if (bannerEvents_.failedToLoad) {
        bannerEvents_.failedToLoad(failMessage);
    }
}

void FakeAdNetwork::ShowBanner() {
    // Visibility is separate from loading: a view can be marked visible before its load ends, and
    // a finished load does not show it.
    if (banner) bannerVisible = true;
}

void FakeAdNetwork::HideBanner() {
    if (banner) bannerVisible = false;
}

void FakeAdNetwork::DestroyBanner() {
    banner.reset();
    bannerVisible = false;
    bannerLoaded = false;
    bannerEvents_ = {};
}

void FakeAdNetwork::CreateInterstitial(const std::string& adUnitId, InterstitialEvents events) {
    interstitial_ = true;
    interstitialLoaded_ = false;
    interstitialEvents_ = std::move(events);
    interstitialUnitId = adUnitId;
    // Marks results still on their way to the previous interstitial as stale. A load requested at
    // generation 1 is dropped if another create has raised the number to 2 before the pump.
    ++interstitialGeneration_;
    ++interstitialsCreated;
}

void FakeAdNetwork::LoadInterstitial(const AdRequest& request) {
    if (!interstitial_) return;
    ++interstitialLoads;
    lastRequest = request;
    if (autoLoad) {
        lifeline_.Post([this, ok = fill, gen = interstitialGeneration_] {
            if (gen == interstitialGeneration_) FinishInterstitialLoad(ok);
        });
    }
}

void FakeAdNetwork::CompleteInterstitialLoad(bool ok) {
    // Carries no generation, so the result goes to whichever interstitial exists at delivery.
    lifeline_.Post([this, ok] { FinishInterstitialLoad(ok); });
}

void FakeAdNetwork::FinishInterstitialLoad(bool ok) {
    if (!interstitial_) return;
    interstitialLoaded_ = ok;
    if (ok) {
        if (interstitialEvents_.loaded) interstitialEvents_.loaded();
    } else if (interstitialEvents_.failedToLoad) {
        interstitialEvents_.failedToLoad(failMessage);
    }
}

bool FakeAdNetwork::ShowInterstitial() {
    // One load allows one show: the flag is cleared below, and a second show fails until another
    // load succeeds.
    if (!interstitialLoaded_) {
        Log::Line("Ads: no interstitial loaded");
        return false;
    }
    interstitialLoaded_ = false;
    ++interstitialShows;
    // Only opening is sent here; the test sends closed itself through EmitInterstitialClosed.
    EmitLater(lifeline_, interstitialEvents_.opening);
    return true;
}

void FakeAdNetwork::EmitInterstitialClosed() {
    EmitLater(lifeline_, interstitialEvents_.closed);
}

// Needs no create call first, unlike the other two kinds; the unit id comes with each load.
void FakeAdNetwork::LoadRewarded(const AdRequest& request, const std::string& adUnitId) {
    ++rewardedLoads;
    rewardedUnitId = adUnitId;
    lastRequest = request;
    if (autoLoad) lifeline_.Post([this, ok = fill] { FinishRewardedLoad(ok); });
}

void FakeAdNetwork::CompleteRewardedLoad(bool ok) {
    lifeline_.Post([this, ok] { FinishRewardedLoad(ok); });
}

void FakeAdNetwork::FinishRewardedLoad(bool ok) {
    // The latest result wins, so a failed load also clears a video that was loaded earlier.
    rewardedLoaded_ = ok;
    if (ok) {
        if (rewardedEvents_.loaded) rewardedEvents_.loaded();
    } else if (rewardedEvents_.failedToLoad) {
        rewardedEvents_.failedToLoad(failMessage);
    }
}

bool FakeAdNetwork::ShowRewarded() {
    if (!rewardedLoaded_) {
        Log::Line("Ads: no rewarded video loaded");
        return false;
    }
    rewardedLoaded_ = false;
    ++rewardedShows;
    // Rewarded is posted ahead of closed, so the game learns of the reward first. Manual matches
    // neither branch and posts nothing.
    if (rewardedOutcome == ShowOutcome::Watched) {
        EmitRewarded();
        EmitRewardedClosed();
    } else if (rewardedOutcome == ShowOutcome::Closed) {
        EmitRewardedClosed();
    }
    return true;
}

// The handlers are looked up when the event is delivered, as the real network does.
void FakeAdNetwork::EmitRewarded(Reward reward) {
    lifeline_.Post([this, reward] {
        if (rewardedEvents_.rewarded) rewardedEvents_.rewarded(reward);
    });
}

void FakeAdNetwork::EmitRewardedFailedToLoad(const std::string& message) {
    lifeline_.Post([this, message] {
        // Changed inside the posted task, so IsRewardedLoaded keeps its old answer until the pump
        // and then changes together with the event.
        rewardedLoaded_ = false;
        if (rewardedEvents_.failedToLoad) rewardedEvents_.failedToLoad(message);
    });
}

void FakeAdNetwork::EmitRewardedLoaded() {
    lifeline_.Post([this] {
        rewardedLoaded_ = true;
        if (rewardedEvents_.loaded) rewardedEvents_.loaded();
    });
}

void FakeAdNetwork::EmitRewardedClosed() {
    // Leaves rewardedLoaded_ alone, since ShowRewarded has already spent it; a test may also send
    // this event without a show.
    lifeline_.Post([this] {
        if (rewardedEvents_.closed) rewardedEvents_.closed();
    });
}

void FakeAdNetwork::EmitLeavingApplication() {
    // Reported through the rewarded handlers only, and changes no recorded state.
    lifeline_.Post([this] {
        if (rewardedEvents_.leavingApplication) rewardedEvents_.leavingApplication();
    });
}

}  // namespace velmora
