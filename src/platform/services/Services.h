#pragma once
#include <memory>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Overlay.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Review.h"
#include "platform/services/System.h"
#include "platform/services/VideoNetwork.h"
#include "platform/services/WebClient.h"

namespace velmora {

class FakeAdNetwork;
class FakeVideoNetwork;
class FakeRemoteConfig;
class FakeAnalytics;
class FakeReview;
class FakeNotifications;
class FakeWebClient;
class FakeSystem;

// The phone's platform services as the game sees them: one installed set, reached with
// Services::Get(), e.g. Services::Get().ads->ShowInterstitial(). main installs the
// desktop set; tests install the fakes. Every pointer is set in an installed set.
struct Services {
    // Declared so that destruction runs from the users to what they use: the stand-ins
    // go before the overlay layer they draw on, remote config before the web client.
    std::unique_ptr<OverlayLayer> overlays;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<System> system;
    std::unique_ptr<AdNetwork> ads;       // the primary network
    std::unique_ptr<VideoNetwork> video;  // the second rewarded-video network
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Review> review;
    std::unique_ptr<Notifications> notifications;

    Services() = default;
    Services(Services&&) = default;
    Services& operator=(Services&&) = delete;  // members must die in order; see Install
    ~Services() = default;

    // The installed set; installs the fakes (with a log line) when nothing was installed.
    static Services& Get();
    static void Install(Services services);  // the previous set is torn down first
    static void Uninstall();                 // before exit, so workers stop in time
    static bool Installed();

    // Called by the frame loop with unscaled time: ad loads, countdowns, due notifications.
    void Update(float unscaledDt);
    // A tap on the 480 x 800 design canvas; true when an overlay took it.
    bool OnTap(float x, float y);
    std::vector<OverlayCard> Cards() const;  // what to draw on top of the game, back to front
};

// The desktop stand-ins, made from PlatformSettings::Current(); the local records open
// at RecordsPath().
Services MakeDesktopServices();
// The same around an overlay layer made beforehand (the window draws it from its first frame,
// while the services themselves start once the window is up).
Services MakeDesktopServices(std::unique_ptr<OverlayLayer> overlays);

// The fakes, with typed pointers so a test can drive them after installing the set.
struct FakeServices {
    Services services;
    FakeAdNetwork* ads = nullptr;
    FakeVideoNetwork* video = nullptr;
    FakeRemoteConfig* remoteConfig = nullptr;
    FakeAnalytics* analytics = nullptr;
    FakeReview* review = nullptr;
    FakeNotifications* notifications = nullptr;
    FakeWebClient* web = nullptr;
    FakeSystem* system = nullptr;
};
FakeServices MakeFakeServices();

}  // namespace velmora
