#pragma once
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/Lifeline.h"
#include "platform/services/Overlay.h"
#include "platform/services/VideoCard.h"

namespace velmora {

// The primary network on the desktop. Ads "load" for PlatformSettings::adLoadSeconds of
// unscaled time and then succeed when PlatformSettings::adFill is on (read as each load
// ends, so a tester can flip it while the game runs). What shows:
// - the banner: a strip at its position (bottom by default), sized like the real formats;
// - the interstitial: a full-screen card whose close button works after
//   PlatformSettings::interstitialCloseDelay seconds;
// - the rewarded video: the countdown card; watched to the end gives the rewarded
//   event and then closed, skip gives closed only, "visit advertiser" gives leaving
//   the application while the video keeps counting.
class DesktopAdNetwork : public AdNetwork, public OverlaySource {
  public:
    static constexpr int kCloseButton = 1;
    static constexpr OverlayRect kCloseRect{390, 30, 70, 70};

    explicit DesktopAdNetwork(OverlayLayer& overlays);
    ~DesktopAdNetwork() override;
    DesktopAdNetwork(const DesktopAdNetwork&) = delete;
    DesktopAdNetwork& operator=(const DesktopAdNetwork&) = delete;

    void CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position,
                      BannerEvents events) override;
    bool HasBanner() const override { return banner_.exists; }
    void LoadBanner(const AdRequest& request) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void CreateInterstitial(const std::string& adUnitId, InterstitialEvents events) override;
    bool HasInterstitial() const override { return interstitial_.exists; }
    void LoadInterstitial(const AdRequest& request) override;
    bool IsInterstitialLoaded() const override { return interstitial_.state == Load::Loaded; }
    bool ShowInterstitial() override;

    void SetRewardedEvents(RewardedEvents events) override { rewardedEvents_ = std::move(events); }
    void LoadRewarded(const AdRequest& request, const std::string& adUnitId) override;
    bool IsRewardedLoaded() const override { return rewardedState_ == Load::Loaded; }
    bool ShowRewarded() override;

    void Update(float unscaledDt) override;
    void AddCards(std::vector<OverlayCard>& out) const override;
    bool OnTap(float x, float y) override;

    // Where a banner of this size and position sits on the design canvas.
    static OverlayRect BannerRect(BannerSize size, AdPosition position);
    bool BannerVisible() const { return banner_.visible && banner_.state == Load::Loaded; }

  private:
    enum class Load { Idle, Loading, Loaded, Failed };

    struct Banner {
        bool exists = false;
        std::string unitId;
        BannerSize size = BannerSize::SmartBanner;
        AdPosition position = AdPosition::Bottom;
        BannerEvents events;
        Load state = Load::Idle;
        float loadLeft = 0;
        bool visible = false;
    };
    struct Interstitial {
        bool exists = false;
        std::string unitId;
        InterstitialEvents events;
        Load state = Load::Idle;
        float loadLeft = 0;
    };
    struct InterstitialCard {
        bool active = false;
        float closeLeft = 0;
        std::function<void()> closed;
    };

    bool AnotherAdOnScreen() const;
    void FinishBannerLoad();
    void FinishInterstitialLoad();
    void FinishRewardedLoad();

    OverlayLayer& overlays_;
    Banner banner_;
    Interstitial interstitial_;
    InterstitialCard interstitialCard_;
    RewardedEvents rewardedEvents_;
    Load rewardedState_ = Load::Idle;
    float rewardedLoadLeft_ = 0;
    std::string rewardedUnitId_;
    VideoCard video_;
    Lifeline lifeline_;
};

}  // namespace velmora
