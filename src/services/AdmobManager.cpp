/*
 * Requests ads from two networks, decides at each placement whether one may show, and carries a
 * rewarded video's outcome back to whoever asked for it. Awake claims the single instance, then
 * Start registers the reward listeners and begins the first loads, so a later show call can use an
 * ad loaded earlier. A rewarded video leaves its two actions in static fields, and the callbacks
 * of either network run them from there. Callbacks hold a Handle to this object and test it first,
 * because the services may outlive it. The in-app review runs as a sequence that waits for answers
 * its callbacks write into fields, and the analytics calls at the end are independent of the ads.
 */
#include "services/AdmobManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/PlatformSettings.h"
#include "play/PLayerInfo.h"
#include "progress/Configure.h"
#include "services/RemoteConfigSetup.h"
#include "services/ServiceAccess.h"
#include "services/ServiceHooksLink.h"

namespace velmora {

using service_access::Ads;
using service_access::Video;

namespace {

// Runs a stored action from a copy: the action may ask for the next video, which
// replaces the stored one while it is still running.
void RunStored(const AdmobManager::Action& stored) {
    AdmobManager::Action action = stored;
    // A caller may hand over an empty action, and calling an empty std::function throws.
    if (action) action();
}

}  // namespace

AdmobManager::AdmobManager()
    : m_sAndroidBannerID(PlatformSettings::Current().bannerId),
      m_sAndroidInterstitialID(PlatformSettings::Current().interstitialId),
      m_sAndroidRewardVideoID(PlatformSettings::Current().rewardedId),
      m_sAndroidVexaRewardVideoID(PlatformSettings::Current().videoGameId),
      m_listBannerSize{velmora::BannerSize::Banner, velmora::BannerSize::MediumRectangle,
                       velmora::BannerSize::Leaderboard, velmora::BannerSize::FullBanner,
                       velmora::BannerSize::SmartBanner},
      remote_(std::make_unique<RemoteConfigSetup>()) {}

// Defined here and not in the header because remote_ points to a type the header only declares;
// deleting it needs the full class.
AdmobManager::~AdmobManager() = default;

// Can be called again from any scene: while an instance lives, its object is returned and nothing
// new is built.
GameObject* AdmobManager::Create() {
    if (Instance) return &Instance->gameObject();
    Engine::AwakeBatch batch;
    auto* obj = GameObject::Create("AdmobManager");
    obj->AddComponent<AdmobManager>();
    DontDestroyOnLoad(obj);
    return obj;
}

void AdmobManager::Awake() {
    // A second copy must leave before it touches the shared state below, or it would replace the
    // live instance and wipe the actions of a video under way.
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    // The actions are static and so outlast an instance. Resetting them here keeps a new instance
    // from running what an earlier one had stored.
    OnAction_AfterAdsFinish = [] {};
    OnAction_AfterAdsSkip = [] {};
    // From now on the screens' banner, screen and map-flag calls reach this object.
    ConnectServiceHooks();
}

void AdmobManager::Start() {
    if (Instance != this) return;  // a later copy on its way out
    // InitAds reads the three m_bIsUse switches as they stand now, before the remote configuration
    // is started.
    InitAds();
    remote_->Start(this);
    m_nCountMenuHome = m_nCountMenuMap = m_nCountMenuGameplay = m_nCountMenuWin = 1;
    m_nCountMenuLose = m_nCountMenuUpLevel = m_nCountMenuPause = 1;
}

void AdmobManager::OnDestroy() {
    // A rejected copy is destroyed too, and its end must not clear the pointer to the instance
    // that stays.
    if (Instance == this) Instance = nullptr;
}

AdmobManager::Action AdmobManager::Bind(Object* owner, Action action) {
    // The wrapper keeps a Handle and not the raw pointer, so whether the owner still lives is
    // tested when the action runs, not when it is wrapped. An empty action gives a wrapper that
    // does nothing.
    return [owner = Handle<Object>(owner), action = std::move(action)] {
        if (owner && action) action();
    };
}

AdRequest AdmobManager::createAdRequest() {
    AdRequest request;
    request.testDevices = {""};
    request.keywords = {"game"};
    // No gender: the game knows none, and one made up is personal data about the player.
    // Child-directed treatment is a build setting, on unless a build says otherwise.
    request.gender.clear();
    request.childDirected = PlatformSettings::Current().adChildDirected;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

// ---------------------------------------------------------------------------------------
// Start

void AdmobManager::InitAds() {
    if (m_bIsUseBannerAds) RequestBanner();
    if (m_bIsUseInterstitialAds) RequestInterstitial();
    if (m_bIsUseAdmobRewardVideoAds) {
        // The listeners are registered before the first video is requested, so that the answer to
        // that load already finds them in place.
        if (auto* ads = Ads()) {
            // The network keeps these for as long as it lives, which may be longer than we do.
            Handle<AdmobManager> self(this);
            RewardedEvents events;
            // The network's own reward value is ignored; what the player receives is decided by
            // the stored action.
            events.rewarded = [self](const Reward&) {
                if (!self) return;
                Log::Line("=============> Admob Video Ads is Rewarded");
                RunStored(OnAction_AfterAdsFinish);
            };
            events.failedToLoad = [self](const std::string&) {
                if (!self) return;
                Log::Line("=============> Admob Video Ads is FailedToLoad");
                RunStored(OnAction_AfterAdsSkip);
            };
            events.loaded = [self] {
                if (self) Log::Line("=============> Admob Video Ads is Loaded");
            };
            events.closed = [self] {
                if (self) Log::Line("=============> Admob Video Ads is Closed");
            };
            events.leavingApplication = [self] {
                if (self) Log::Line("=============> Admob Video Ads is LeavingApplication");
            };
            ads->SetRewardedEvents(std::move(events));
        }
        requestRewardVideo();
    }
    if (auto* video = Video(); video && video->IsSupported()) {
        video->Initialize(m_sAndroidVexaRewardVideoID, false);
    }
}

// ---------------------------------------------------------------------------------------
// Banner

void AdmobManager::RequestBanner() {
    Log::Line("Admob: REQUEST BANNER!");
    auto* ads = Ads();
    if (!ads) return;
    Handle<AdmobManager> self(this);
    BannerEvents events;
    events.loaded = [self] {
        if (!self) return;
        Log::Line("____________________OnAdLoaded event received.");
        // The flag is read when the load ends, not when it was requested, so the latest ShowBanner
        // call decides even if it came while the banner was loading.
        if (!self->m_bIsShowBannerOnLoad) {
            if (auto* a = Ads()) a->HideBanner();
        }
    };
    events.failedToLoad = [self](const std::string& message) {
        if (!self) return;
        Log::Line("______________________Bannerview Failed to load: " + message);
        // Forgetting the view makes the next ShowBanner ask for a fresh one.
        if (auto* a = Ads()) a->DestroyBanner();
    };
    const auto index = static_cast<std::size_t>(m_eBannerSize);
    // A size outside the table falls back to the smart banner: with five entries, index 4 is the
    // last one read from the list and 5 would already take the fallback.
    const auto size = index < m_listBannerSize.size() ? m_listBannerSize[index]
                                                      : velmora::BannerSize::SmartBanner;
    ads->CreateBanner(m_sAndroidBannerID, size, m_eBannerPosition, std::move(events));
    ads->LoadBanner(createAdRequest());
}

void AdmobManager::ShowBanner(bool bShow) {
    if (!m_bIsUseBannerAds) return;
    // Set before any request below, because the loaded handler reads it to decide whether the new
    // banner stays up.
    m_bIsShowBannerOnLoad = bShow;
    auto* ads = Ads();
    // This happens for a hide call as well, so a banner is fetched in advance and kept hidden
    // until it is wanted.
    if (!ads || !ads->HasBanner()) RequestBanner();
    if (bShow && CanShowAd()) {
        Log::Line("Admob: Show Banner!");
        if (ads && ads->HasBanner()) ads->ShowBanner();
    } else {
        Log::Line("Admob: Hide Banner!");
        if (ads && ads->HasBanner()) ads->HideBanner();
    }
}

void AdmobManager::HideBanner() {
    // Stops every sequence of this object, which includes a review request still waiting for its
    // answer.
    StopAllSequences();
    if (auto* ads = Ads(); ads && ads->HasBanner()) ads->HideBanner();
}

// ---------------------------------------------------------------------------------------
// Interstitials

void AdmobManager::RequestInterstitial() {
    Log::Line("Admob: REQUEST INTERSTITIAL!");
    auto* ads = Ads();
    if (!ads) return;
    InterstitialEvents events;
    events.opening = [] {};
    ads->CreateInterstitial(m_sAndroidInterstitialID, std::move(events));
    ads->LoadInterstitial(createAdRequest());
}

// Counters start at 1, so max is the length of the interval in calls. With max 3 the calls find 1,
// 2 and 3: the first two raise the count and return false, the third returns true and puts it back
// to 1. With max 1 each call returns true. A max of 0 returns before the counter is touched.
bool AdmobManager::PaceReached(int max, int& count) {
    if (max == 0) return false;
    if (count >= max) {
        count = 1;
        return true;
    }
    ++count;
    return false;
}

void AdmobManager::ShowInterstitialAds(ShowAdsMenu eAdsMenu) {
    // Recorded before any test, so the last placement is known even when interstitials are
    // switched off or none is shown.
    m_eShowAdsMenu = eAdsMenu;
    if (!m_bIsUseInterstitialAds) return;

    bool show = false;
    switch (eAdsMenu) {
        case ShowAdsMenu::Map:
            show = PaceReached(m_nMaxCountMenuMap, m_nCountMenuMap);
            break;
        case ShowAdsMenu::Gameplay:
            show = PaceReached(m_nMaxCountMenuGameplay, m_nCountMenuGameplay);
            break;
        case ShowAdsMenu::UpLevel:
            show = PaceReached(m_nMaxCountMenuUpLevel, m_nCountMenuUpLevel);
            break;
        case ShowAdsMenu::Pause:
            show = PaceReached(m_nMaxCountPause, m_nCountMenuPause);
            break;
        // Low levels see no full-screen ads; their results do not count towards the pace.
        case ShowAdsMenu::Win:
            show = CanShowAd() && PaceReached(m_nMaxCountMenuWin, m_nCountMenuWin);
            break;
        case ShowAdsMenu::Lose:
            show = CanShowAd() && PaceReached(m_nMaxCountMenuLose, m_nCountMenuLose);
            break;
        case ShowAdsMenu::MainMenu:
            if (m_nMaxCountMenuHome == 0) return;
            // Unlike the other paced placements, home stops after one success, because showing
            // clears the session flag. With max 3 and the counter at 1, the first two visits raise
            // it to 3 and the third shows. While the flag stays false, later visits just raise the
            // counter.
            if (bIsOpenFirstInThisSession && m_nCountMenuHome >= m_nMaxCountMenuHome) {
                bIsOpenFirstInThisSession = false;
                m_nCountMenuHome = 1;
                show = true;
            } else {
                ++m_nCountMenuHome;
            }
            break;
        case ShowAdsMenu::FreeCoin:
            // Neither the pace nor the player's level is consulted here.
            show = true;
            break;
        case ShowAdsMenu::WorldSelect:
            break;
    }
    if (!show) return;

    auto* ads = Ads();
    if (!ads || !ads->HasInterstitial()) RequestInterstitial();
    // The pace counter has already started over by this point, so a paced placement that finds
    // nothing loaded counts through its interval again before the next try.
    if (ads && ads->IsInterstitialLoaded()) {
        ads->ShowInterstitial();
        // The next one is requested right after the show, so that it has the time until the next
        // placement to load.
        RequestInterstitial();
    } else {
        // Whatever was still loading is dropped; the next placement gets a fresh one.
        RequestInterstitial();
        Log::Line("=> Interstitial is not load!");
    }
}

// Answers false until both the player and the configuration exist, so callers may ask early. The
// minimum level itself counts: with a minimum of 5, level 4 gets false and level 5 gets true.
bool AdmobManager::CanShowAd() const {
    if (!PLayerInfo::MapPlayer || !Configure::instance) return false;
    return PLayerInfo::MapPlayer->Level >= Configure::instance->iMinLevel_ShowAdsFull;
}

bool AdmobManager::CheckAdmobFull_Available() const {
    auto* ads = Ads();
    return ads && ads->IsInterstitialLoaded();
}

// ---------------------------------------------------------------------------------------
// Rewarded videos

bool AdmobManager::CheckAdmob_RewardAvailable() const {
    auto* ads = Ads();
    return ads && ads->IsRewardedLoaded();
}

bool AdmobManager::CheckVexa_RewardAvailable() const {
    auto* video = Video();
    return video && video->IsReady(kVideoPlacement);
}

void AdmobManager::requestRewardVideo() {
    if (auto* ads = Ads()) ads->LoadRewarded(createAdRequest(), m_sAndroidRewardVideoID);
}

void AdmobManager::ShowRewardVideoAds(Action ActOK, Action ActSkip) {
    // Both actions are stored before the video is shown, since the listeners set in InitAds look
    // for them in these fields.
    OnAction_AfterAdsFinish = std::move(ActOK);
    OnAction_AfterAdsSkip = std::move(ActSkip);
    if (CheckAdmob_RewardAvailable()) {
        // Ads() needs no null test here, because the availability check has just returned true,
        // which it cannot do without the service.
        Ads()->ShowRewarded();
    } else {
        Log::Line("Video Ads is not available!!!__________________________________");
    }
    requestRewardVideo();
}

void AdmobManager::ShowVexaAds(Action ActOK, Action ActSkip) {
    OnAction_AfterAdsFinish = std::move(ActOK);
    OnAction_AfterAdsSkip = std::move(ActSkip);
    // TryShowRewardVideo has already made this check; it is repeated for callers that come here
    // directly. Without a ready video this call runs neither action.
    if (!CheckVexa_RewardAvailable()) {
        OnVexaAdsNotReady();
        return;
    }
    Handle<AdmobManager> self(this);
    // The result can arrive after this object is destroyed, hence the Handle in place of a plain
    // this.
    Video()->Show(kVideoPlacement, [self](VideoResult result) {
        if (self) self->HandleShowResult(result);
    });
}

// The actions are moved inside the branch that is taken. When the answer is false nothing has been
// stored, so the actions of an earlier video stay as they were.
bool AdmobManager::TryShowRewardVideo(Action ActOK, Action ActSkip) {
    if (CheckAdmob_RewardAvailable()) {
        ShowRewardVideoAds(std::move(ActOK), std::move(ActSkip));
        return true;
    }
    if (CheckVexa_RewardAvailable()) {
        ShowVexaAds(std::move(ActOK), std::move(ActSkip));
        return true;
    }
    return false;
}

void AdmobManager::HandleShowResult(VideoResult result) {
    switch (result) {
        case VideoResult::Failed:
            OnVexaAdsFailed();
            break;
        case VideoResult::Skipped:
            // Skipped and finished results lead to the same stored actions as the primary
            // network's events, so the caller need not know which network played the video.
            RunStored(OnAction_AfterAdsSkip);
            break;
        case VideoResult::Finished:
            RunStored(OnAction_AfterAdsFinish);
            break;
    }
}

void AdmobManager::OnVexaAdsNotReady() {
    Log::Line("Video Ads not available.\n Please try again!");
}

void AdmobManager::OnVexaAdsFailed() {
    Log::Line("Video Ads was Faild.\n Please check your internet again!");
}

// ---------------------------------------------------------------------------------------
// In-app review

void AdmobManager::ShowRateInApp() {
    _reviewManager = service_access::Reviews();
    StartSequence(IERequestReviews());
}

Seq AdmobManager::IERequestReviews() {
    co_await Wait(0.1f);
    // The client must still be the installed one after every wait.
    Review* client = _reviewManager;
    if (!client || client != service_access::Reviews()) co_return;

    // Answers go into this object's fields, tagged with the request they belong to, so an
    // answer to an earlier request (stopped by HideBanner) is not taken for this one.
    const int request = ++m_iReviewRequest;
    m_bReviewAnswered = false;
    Handle<AdmobManager> self(this);
    client->RequestReview([self, request](ReviewError error, ReviewTicket ticket) {
        if (!self || self->m_iReviewRequest != request) return;
        self->m_bReviewAnswered = true;
        self->m_eReviewError = error;
        self->m_reviewTicket = ticket;
    });
    // There is no time limit: the sequence stays here until the matching answer sets the flag or
    // the sequence is stopped.
    co_await WaitUntil([this] { return m_bReviewAnswered; });
    // No ticket: the store will not show the dialog now; nothing to tell the player.
    if (m_eReviewError != ReviewError::None) co_return;
    if (client != service_access::Reviews()) co_return;

    _playReviewInfo = m_reviewTicket;
    // The flag is still true from the first answer. It is cleared before the launch, not after, or
    // the second wait would end at once, or lose an answer given during the call itself.
    m_bReviewAnswered = false;
    client->LaunchReview(*_playReviewInfo, [self, request](ReviewError) {
        if (self && self->m_iReviewRequest == request) self->m_bReviewAnswered = true;
    });
    co_await WaitUntil([this] { return m_bReviewAnswered; });
    // What the player chose is never told; the flow simply ends.
    _playReviewInfo.reset();
}

// ---------------------------------------------------------------------------------------
// Event analytics

void AdmobManager::AnalyticLogLevelEvent(const char* eventName, const char* prefix, int iLevel) {
    auto* events = service_access::Events();
    if (!events) return;
    // Without a configuration the version is put together from the build settings: the version
    // text, a dash and the version code, so text "A" with code 7 gives "A - 7".
    const std::string version = Configure::instance
                                    ? Configure::instance->strAppVersion_AND
                                    : PlatformSettings::Current().versionText + " - " +
                                          std::to_string(PlatformSettings::Current().versionCode);
    events->LogEvent(eventName, {{"Version", version},
                                 {"Complete_Level", prefix + std::to_string(iLevel)},
                                 {"Devices_Model", service_access::DeviceModel()}});
}

void AdmobManager::orvane_AnalyticLogEvent_WIN(int iLevel) {
    AnalyticLogLevelEvent("AND_LevelComplete_WIN", "Win_level_", iLevel);
}

void AdmobManager::orvane_AnalyticLogEvent_LOSE(int iLevel) {
    AnalyticLogLevelEvent("AND_LevelComplete_LOSE", "Lose_level_", iLevel);
}

void AdmobManager::orvane_AnalyticHitScreen() {
    auto* events = service_access::Events();
    if (!events) return;
    std::string screen = "AND_" + Engine::Get().ActiveScene();
    // Matches any scene whose name contains this text. For a scene named exactly so at level 12
    // the value is "AND_PlayScene_Level_12"; without a current player the level part is left out.
    if (screen.find("PlayScene") != std::string::npos && PLayerInfo::MapPlayer) {
        screen += "_Level_" + std::to_string(PLayerInfo::MapPlayer->Level);
    }
    // Sent as a user property and not as an event.
    events->SetUserProperty("Player_Current_Screen", screen);
}

}  // namespace velmora
