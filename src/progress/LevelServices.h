#pragma once
#include <functional>

namespace velmora {

// Where an interstitial may be offered. Only Win and Lose are reached by the game today;
// the others keep their pacing so a screen can start using them without new code.
enum class ShowAdsMenu {
    MainMenu = 0,
    Map = 1,
    WorldSelect = 2,
    Gameplay = 3,
    Win = 4,
    Lose = 5,
    UpLevel = 6,
    Pause = 7,
    FreeCoin = 8
};

// What a level in play asks of the ads and the analytics. The board, the jewels and the
// level's panels sit below services/, so they reach the ad object and the level events
// through this; services/ installs the real one (ConnectLevelServices) before a scene is
// built. The one in place until then does nothing, as the ad object's absence did.
class LevelServices {
  public:
    using Action = std::function<void()>;
    virtual ~LevelServices() = default;

    // --- the ad object (nothing happens without one) ---
    virtual void ShowBanner(bool show) = 0;
    virtual void orvane_AnalyticHitScreen() = 0;
    virtual void ShowInterstitialAds(ShowAdsMenu placement) = 0;
    // The primary network's video, else the second network's; false when neither has one
    // (the caller handles that, and neither action runs).
    virtual bool TryShowRewardVideo(Action ok, Action skip) = 0;
    virtual void orvane_AnalyticLogEvent_WIN(int level) = 0;

    // --- the level's progression and design events ---
    virtual void LevelStart(int level) = 0;
    virtual void LevelErrorLog(int level) = 0;
    virtual void WinMenuStart(int level, int score) = 0;
    virtual void LoseMenuStart(int level) = 0;

    static LevelServices& Get();
    // Not owned; nullptr puts the one that does nothing back.
    static void Install(LevelServices* services);
};

}  // namespace velmora
