#include "services/ServiceHooksLink.h"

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

}  // namespace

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
