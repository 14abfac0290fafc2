#pragma once
#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/Lifeline.h"

namespace velmora {

// The primary network for tests. The test chooses whether loads fill and whether they
// end on their own, reads what the game asked for, and fires any event itself. Events
// arrive like the real ones: posted, so the test pumps MainThread (a headless frame does).
class FakeAdNetwork : public AdNetwork {
  public:
    enum class ShowOutcome {
        Manual,   // a rewarded show only records itself; the test emits the events
        Watched,  // a rewarded show posts rewarded, then closed
        Closed,   // a rewarded show posts closed only (closed early)
    };

    // --- chosen by the test ---
    bool fill = true;      // loads end in loaded (true) or failed to load (false)
    bool autoLoad = true;  // loads end by themselves at the next pump; false: Complete*Load
    std::string failMessage = "No fill";
    ShowOutcome rewardedOutcome = ShowOutcome::Manual;

    // --- what the game did ---
    struct BannerView {
        std::string unitId;
        BannerSize size = BannerSize::SmartBanner;
        AdPosition position = AdPosition::Bottom;
    };
    std::optional<BannerView> banner;  // the current view, if any
    bool bannerVisible = false;
    bool bannerLoaded = false;
    int bannersCreated = 0;
    int bannerLoads = 0;
    int interstitialsCreated = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    std::string interstitialUnitId;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    std::string rewardedUnitId;
    AdRequest lastRequest;

    // --- driven by the test ---
    // Ends a load that autoLoad left waiting (or fakes a late answer); posted like all events.
    void CompleteBannerLoad(bool ok);
    void CompleteInterstitialLoad(bool ok);
    void CompleteRewardedLoad(bool ok);
    void SetInterstitialLoaded(bool loaded) { interstitialLoaded_ = loaded && interstitial_; }
    void SetRewardedLoaded(bool loaded) { rewardedLoaded_ = loaded; }
    void EmitRewarded(Reward reward = {"reward", 1.0});
    void EmitRewardedFailedToLoad(const std::string& message);
    void EmitRewardedLoaded();
    void EmitRewardedClosed();
    void EmitLeavingApplication();
    void EmitInterstitialClosed();

    // --- AdNetwork ---
    void CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position,
                      BannerEvents events) override;
    bool HasBanner() const override { return banner.has_value(); }
    void LoadBanner(const AdRequest& request) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void CreateInterstitial(const std::string& adUnitId, InterstitialEvents events) override;
    bool HasInterstitial() const override { return interstitial_; }
    void LoadInterstitial(const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return interstitialLoaded_; }
    bool ShowInterstitial() override;

    void SetRewardedEvents(RewardedEvents events) override { rewardedEvents_ = std::move(events); }
    void LoadRewarded(const AdRequest& request, const std::string& adUnitId) override;
    bool IsRewardedLoaded() const override { return rewardedLoaded_; }
    bool ShowRewarded() override;

  private:
    void FinishBannerLoad(bool ok);
    void FinishInterstitialLoad(bool ok);
    void FinishRewardedLoad(bool ok);

    BannerEvents bannerEvents_;
    InterstitialEvents interstitialEvents_;
    RewardedEvents rewardedEvents_;
    bool interstitial_ = false;
    bool interstitialLoaded_ = false;
    int interstitialGeneration_ = 0;  // loads of a replaced interstitial are dropped
    bool rewardedLoaded_ = false;
    Lifeline lifeline_;
};

}  // namespace velmora
