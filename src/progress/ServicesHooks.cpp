#include "progress/ServicesHooks.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/System.h"
#include "services/ServiceAccess.h"

namespace velmora {

ServicesHooks& ServicesHooks::Get() {
    static ServicesHooks hooks;
    return hooks;
}

void ServicesHooks::Restore() {
    ShowBanner = [](bool show) { Log::Line(std::string("Ads: banner ") + (show ? "shown" : "hidden")); };
    AnalyticHitScreen = [] { Log::Line("Analytics: hit screen"); };
    SetOpenMapLevel = [] { Log::Line("Ads: map level opened"); };
    ClearOpenFirstInThisSession = [] { Log::Line("Ads: first home visit cleared"); };
    InitProgressionAnalytics = [] { Log::Line("Analytics: progression service started"); };
    SetNotificationOffline = [] { Log::Line("Notifications: first-run schedule"); };
    OpenMoreGame = [] { Log::Line("Promo: more games"); };
    EnableAdsGame = [] { Log::Line("Promo: promoted game"); };
    ShowMapRate = [] { Log::Line("Rate: map rule"); };
    OpenUrl = [](const std::string& url) {
        if (auto* system = service_access::Device()) system->OpenUrl(url);
        else Log::Line("Open address: " + url);
    };
    Quit = [] {
        // Every setting is already committed; flushing makes sure the disk has it too.
        SettingsStore::Get().Flush();
        Log::Line("Quit");
        if (auto* system = service_access::Device()) system->Quit();
        else std::exit(0);
    };
}

}  // namespace velmora
