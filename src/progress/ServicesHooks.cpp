#include "progress/ServicesHooks.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/Services.h"
#include "platform/services/System.h"

namespace velmora {

namespace {

// The installed system service, if the set has one (services/ is above this folder).
System* Device() {
    return Services::Get().system.get();
}

}  // namespace

ServicesHooks& ServicesHooks::Get() {
    static ServicesHooks hooks;
    return hooks;
}

void ServicesHooks::Restore() {
    ShowBanner = [](bool show) {
        Log::Line(std::string("Ads: banner ") + (show ? "shown" : "hidden"));
    };
    AnalyticHitScreen = [] { Log::Line("Analytics: hit screen"); };
    SetOpenMapLevel = [] { Log::Line("Ads: map level opened"); };
    ClearOpenFirstInThisSession = [] { Log::Line("Ads: first home visit cleared"); };
    InitProgressionAnalytics = [] { Log::Line("Analytics: progression service started"); };
    SetNotificationOffline = [] { Log::Line("Notifications: first-run schedule"); };
    OpenMoreGame = [] { Log::Line("Promo: more games"); };
    EnableAdsGame = [] { Log::Line("Promo: promoted game"); };
    ShowMapRate = [] { Log::Line("Rate: map rule"); };
    OpenUrl = [](const std::string& url) {
        if (auto* system = Device())
            system->OpenUrl(url);
        else
            Log::Line("Open address: " + url);
    };
    Quit = [] {
        // Every setting is already committed; flushing makes sure the disk has it too.
        SettingsStore::Get().Flush();
        Log::Line("Quit");
        auto* system = Device();
        if (!system) std::exit(0);
        system->Quit();
        // The frame loop ends once it sees the request. Should a window's loop still be
        // running at the next frame, nothing else is left to do: leave, as a phone would.
        MainThread::Post([] {
            auto* s = Device();
            if (s && s->QuitRequested() && Engine::Get().Renderer()) {
                Log::Line("Quit: the frame loop went on, leaving now");
                std::_Exit(0);
            }
        });
    };
}

}  // namespace velmora
