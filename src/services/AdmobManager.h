#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Review.h"
#include "platform/services/VideoNetwork.h"
#include "progress/LevelServices.h"  // ShowAdsMenu

namespace velmora {

class RemoteConfigSetup;

// The one door to the ad networks: the banner at the bottom, interstitials between screens
// paced per placement, and rewarded videos (primary network first, the second video network
// as the fallback). It also owns the remote configuration and the event analytics.
// Single instance, kept alive for the whole run by being placed with the persistent objects.
class AdmobManager : public Behaviour {
  public:
    using Action = std::function<void()>;

    // Banner formats in the order the game names them. The value indexes m_listBannerSize,
    // which lists the network's formats in its own order, so FullBanner and LeaderBoard pick
    // each other's format. Kept that way: the layouts were tuned against what really shows.
    enum class BannerSize {
        Banner = 0,
        MediumRectangle = 1,
        FullBanner = 2,
        LeaderBoard = 3,
        SmartBanner = 4
    };

    static inline AdmobManager* Instance = nullptr;

    static constexpr const char* kVideoPlacement = "rewardedVideo";

    bool m_bIsUseBannerAds = true;
    bool m_bIsUseInterstitialAds = true;
    bool m_bIsUseAdmobRewardVideoAds = true;
    bool m_bIsShowBannerOnLoad = false;     // whether a banner that finishes loading stays up
    bool bIsOpenFirstInThisSession = true;  // home placement: first visit of this run
    bool bIsOpenMapLevel = false;           // the world map was opened in this run
    bool m_bIsShowRateThisSession = false;  // the map's rate popup was shown in this run

    // Interstitial interval per placement (0 switches the placement off) and its counter.
    int m_nMaxCountMenuHome = 1;
    int m_nMaxCountMenuMap = 1;
    int m_nMaxCountMenuGameplay = 1;
    int m_nMaxCountMenuWin = 1;
    int m_nMaxCountMenuLose = 1;
    int m_nMaxCountMenuUpLevel = 1;
    int m_nMaxCountPause = 1;
    int m_nCountMenuHome = 1;
    int m_nCountMenuMap = 1;
    int m_nCountMenuGameplay = 1;
    int m_nCountMenuWin = 1;
    int m_nCountMenuLose = 1;
    int m_nCountMenuUpLevel = 1;
    int m_nCountMenuPause = 1;

    AdPosition m_eBannerPosition = AdPosition::Bottom;
    BannerSize m_eBannerSize = BannerSize::SmartBanner;
    ShowAdsMenu m_eShowAdsMenu = ShowAdsMenu::MainMenu;  // the placement reached last

    std::string m_sAndroidBannerID;
    std::string m_sAndroidInterstitialID;
    std::string m_sAndroidRewardVideoID;
    std::string m_sAndroidVexaRewardVideoID;

    // The reward and no-reward actions of the rewarded video under way. They stay until the
    // next video is asked for; a primary load failure runs whatever skip action is stored.
    static inline Action OnAction_AfterAdsFinish = [] {};
    static inline Action OnAction_AfterAdsSkip = [] {};

    AdmobManager();
    ~AdmobManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Wraps an action so that it does nothing once `owner` has been destroyed. A video can
    // end after the panel that asked for it is gone (the scene changed meanwhile).
    static Action Bind(Object* owner, Action action);

    // Banner
    void ShowBanner(bool bShow);
    void HideBanner();

    // Interstitials
    void ShowInterstitialAds(ShowAdsMenu eAdsMenu);
    bool CanShowAd() const;
    bool CheckAdmobFull_Available() const;

    // Rewarded videos
    bool CheckAdmob_RewardAvailable() const;
    bool CheckVexa_RewardAvailable() const;
    void ShowRewardVideoAds(Action ActOK, Action ActSkip);
    void ShowVexaAds(Action ActOK, Action ActSkip);
    // The usual call: the primary network's video when one is loaded, else the second
    // network's when ready. False when neither has one; the caller then handles the
    // missing video itself and neither action will run.
    bool TryShowRewardVideo(Action ActOK, Action ActSkip);

    // The store's in-app review dialog, asked for in a timed sequence of this object.
    void ShowRateInApp();
    Review* _reviewManager = nullptr;             // the review client of the request under way
    std::optional<ReviewTicket> _playReviewInfo;  // its ticket, while the dialog launches

    // Event analytics
    void orvane_AnalyticLogEvent_WIN(int iLevel);
    void orvane_AnalyticLogEvent_LOSE(int iLevel);
    void orvane_AnalyticHitScreen();

    // A fresh ad request: every load gets its own.
    static AdRequest createAdRequest();

    const std::vector<velmora::BannerSize>& BannerSizes() const { return m_listBannerSize; }
    RemoteConfigSetup* RemoteSetup() const { return remote_.get(); }

    // A persistent object carrying the single instance. Call where the scene's other
    // persistent objects are built; does nothing when the instance already lives.
    static GameObject* Create();

  private:
    void InitAds();
    Seq IERequestReviews();
    void RequestBanner();
    void RequestInterstitial();
    void requestRewardVideo();
    void HandleShowResult(VideoResult result);
    void OnVexaAdsNotReady();
    void OnVexaAdsFailed();
    void AnalyticLogLevelEvent(const char* eventName, const char* prefix, int iLevel);

    // The pacing rule shared by most placements: count up to max, then show and start over.
    static bool PaceReached(int max, int& count);

    std::vector<velmora::BannerSize> m_listBannerSize;
    int m_iReviewRequest = 0;  // the review request under way
    bool m_bReviewAnswered = false;
    ReviewError m_eReviewError = ReviewError::None;
    ReviewTicket m_reviewTicket;
    std::unique_ptr<RemoteConfigSetup> remote_;
};

}  // namespace velmora
