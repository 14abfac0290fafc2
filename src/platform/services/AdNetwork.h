#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

enum class BannerSize { Banner, MediumRectangle, FullBanner, Leaderboard, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Targeting sent with every load. The game builds a fresh one for each request.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::string gender;  // "male", "female" or empty
    bool childDirected = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// Every handler runs on the main thread, from the frame loop's pump, never inside the
// call that caused it. An empty handler is simply not called.
struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
};

struct InterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
};

struct RewardedEvents {
    std::function<void(const Reward&)> rewarded;  // watched to the end
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> loaded;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

// The primary ad network: banner, interstitial and rewarded video.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // One banner view at a time; creating one replaces the previous view. A new view
    // is hidden until shown, and shows only once it has loaded.
    virtual void CreateBanner(const std::string& adUnitId, BannerSize size, AdPosition position,
                              BannerEvents events) = 0;
    virtual bool HasBanner() const = 0;
    virtual void LoadBanner(const AdRequest& request) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;  // forget the view; the next banner needs a create

    // One interstitial object at a time; creating one replaces the previous object
    // (a load still under way for the old one is dropped). An interstitial shows once.
    virtual void CreateInterstitial(const std::string& adUnitId, InterstitialEvents events) = 0;
    virtual bool HasInterstitial() const = 0;
    virtual void LoadInterstitial(const AdRequest& request) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool ShowInterstitial() = 0;  // false (and logged) when none is loaded

    // The rewarded-video object lives as long as the network; its events stay attached.
    virtual void SetRewardedEvents(RewardedEvents events) = 0;
    virtual void LoadRewarded(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsRewardedLoaded() const = 0;
    virtual bool ShowRewarded() = 0;  // false (and logged) when none is loaded
};

}  // namespace velmora
