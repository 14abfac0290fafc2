#include "services/ServiceHooksLink.h"

#include <utility>

#include "progress/LevelServices.h"
#include "progress/ServicesHooks.h"
#include "services/AdmobManager.h"
#include "services/AnalyticsEvents.h"
#include "services/ControlRate.h"
#include "services/NotificationSchedule.h"

namespace velmora {

namespace {

// The stand-ins as they were before the first connection, for calls made while the
// facade they need does not exist (a tool, a test without the ad object).
const ServicesHooks& StandIns() {
    static const ServicesHooks standIns = ServicesHooks::Get();
    return standIns;
}

// Each call is what the board and the level panels did before they reached the ad object
// through LevelServices: ad calls need the ad object, the events go out regardless.
class AdsLevelServices final : public LevelServices {
  public:
    void ShowBanner(bool show) override {
        if (auto* ads = AdmobManager::Instance) ads->ShowBanner(show);
    }
    void orvane_AnalyticHitScreen() override {
        if (auto* ads = AdmobManager::Instance) ads->orvane_AnalyticHitScreen();
    }
    void ShowInterstitialAds(ShowAdsMenu placement) override {
        if (auto* ads = AdmobManager::Instance) ads->ShowInterstitialAds(placement);
    }
    bool TryShowRewardVideo(Action ok, Action skip) override {
        auto* ads = AdmobManager::Instance;
        return ads && ads->TryShowRewardVideo(std::move(ok), std::move(skip));
    }
    void orvane_AnalyticLogEvent_WIN(int level) override {
        if (auto* ads = AdmobManager::Instance) ads->orvane_AnalyticLogEvent_WIN(level);
    }
    void LevelStart(int level) override { AnalyticsEvents::LevelStart(level); }
    void LevelErrorLog(int level) override { AnalyticsEvents::LevelErrorLog(level); }
    void WinMenuStart(int level, int score) override {
        AnalyticsEvents::WinMenuStart(level, score);
    }
    void LoseMenuStart(int level) override { AnalyticsEvents::LoseMenuStart(level); }
};

}  // namespace

void ConnectLevelServices() {
    static AdsLevelServices services;
    LevelServices::Install(&services);
}

void ConnectServiceHooks() {
    StandIns();
    auto& hooks = ServicesHooks::Get();
    hooks.ShowBanner = [](bool show) {
        if (auto* ads = AdmobManager::Instance)
            ads->ShowBanner(show);
        else if (StandIns().ShowBanner)
            StandIns().ShowBanner(show);
    };
    hooks.AnalyticHitScreen = [] {
        if (auto* ads = AdmobManager::Instance)
            ads->orvane_AnalyticHitScreen();
        else if (StandIns().AnalyticHitScreen)
            StandIns().AnalyticHitScreen();
    };
    hooks.SetOpenMapLevel = [] {
        if (auto* ads = AdmobManager::Instance)
            ads->bIsOpenMapLevel = true;
        else if (StandIns().SetOpenMapLevel)
            StandIns().SetOpenMapLevel();
    };
    hooks.ClearOpenFirstInThisSession = [] {
        if (auto* ads = AdmobManager::Instance)
            ads->bIsOpenFirstInThisSession = false;
        else if (StandIns().ClearOpenFirstInThisSession)
            StandIns().ClearOpenFirstInThisSession();
    };
    hooks.InitProgressionAnalytics = [] { AnalyticsEvents::InitProgression(); };
    hooks.SetNotificationOffline = [] { NotificationSchedule::SetNotificationOffline(); };
    hooks.ShowMapRate = [] { ControlRate::ShowMapRate(); };
}

}  // namespace velmora
