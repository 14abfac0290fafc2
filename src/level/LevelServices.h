#pragma once
#include <functional>
#include <optional>
#include <string>

namespace velmora {

enum class ShowAdsMenu;

// The calls the level flow makes into the phone's services: interstitials and the banner,
// the two rewarded-video networks, and the win/lose analytics. One place, so the panels
// do not care whether the ads facade is wired in yet and tests can play the networks.
// By default they go to the ads facade (`AdmobManager`) and the progression analytics;
// without a facade (tools, tests that need none) each hook writes the line that says what
// would have been asked, and no rewarded video is ever ready.
struct LevelServices {
    using Action = std::function<void()>;
    enum class Progression { Complete, Fail };

    static LevelServices& Get();

    std::function<void(ShowAdsMenu)> ShowInterstitialAds;
    std::function<void(bool show)> ShowBanner;
    std::function<bool()> CheckAdmob_RewardAvailable;
    std::function<bool()> CheckVexa_RewardAvailable;
    std::function<void(Action ActOK, Action ActSkip)> ShowRewardVideoAds;
    std::function<void(Action ActOK, Action ActSkip)> ShowVexaAds;
    std::function<void(int iLevel)> AnalyticLogEvent_WIN;
    std::function<void(int iLevel)> AnalyticLogEvent_LOSE;
    std::function<void(Progression status, const std::string& first, const std::string& second,
                       std::optional<int> score)>
        ProgressionEvent;

    void Restore();  // back to the logging stand-ins

private:
    LevelServices() { Restore(); }
};

}  // namespace velmora
