#pragma once
#include <functional>
#include <string>

namespace velmora {

// The calls the progress screens make into the phone's services (ads, analytics, rating,
// notifications, promotion, the system), which live in folders above this one. Each hook
// starts as a stand-in that writes the line saying what would have been sent;
// services/ConnectServiceHooks points them at the real facades once the ad object wakes.
// Tests replace Quit so a test process is not ended.
struct ServicesHooks {
    static ServicesHooks& Get();

    std::function<void(bool show)> ShowBanner;            // ads facade banner
    std::function<void()> AnalyticHitScreen;              // current-screen analytics property
    std::function<void()> SetOpenMapLevel;                // ads facade: the map was opened
    std::function<void()> ClearOpenFirstInThisSession;    // ads facade: home placement flag
    std::function<void()> InitProgressionAnalytics;       // progression analytics service
    std::function<void()> SetNotificationOffline;         // first-run reminder schedule
    std::function<void()> OpenMoreGame;                   // more-games panel
    std::function<void()> EnableAdsGame;                  // promoted-game panel
    std::function<void()> ShowMapRate;                    // map rule of the rate prompts
    std::function<void(const std::string& url)> OpenUrl;  // browser or store
    std::function<void()> Quit;                           // leave the app now

    void Restore();  // back to the logging stand-ins

  private:
    ServicesHooks() { Restore(); }
};

}  // namespace velmora
