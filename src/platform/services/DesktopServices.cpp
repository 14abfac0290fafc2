// The desktop's set of services; the browser build makes its own (platform/web/WebServices).
#include "platform/services/Services.h"

#include "platform/services/CurlWebClient.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopRemoteConfig.h"
#include "platform/services/DesktopReview.h"
#include "platform/services/DesktopSystem.h"
#include "platform/services/DesktopVideoNetwork.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/RecordsDb.h"

namespace velmora {

// Supplies a fresh layer to the overload below, which does the assembly.
Services MakeDesktopServices() {
    return MakeDesktopServices(std::make_unique<OverlayLayer>());
}

// The order matters: overlays and web must exist before the services that take references to them.
// Both live on the heap, so those references stay valid when the Services value is moved to the
// caller. A null layer is replaced by a new one, as it is dereferenced below.
Services MakeDesktopServices(std::unique_ptr<OverlayLayer> overlays) {
    Services s;
    s.overlays = overlays ? std::move(overlays) : std::make_unique<OverlayLayer>();
    s.web = std::make_unique<CurlWebClient>();
    s.system = std::make_unique<DesktopSystem>();
    s.ads = std::make_unique<DesktopAdNetwork>(*s.overlays);
    s.video = std::make_unique<DesktopVideoNetwork>(*s.overlays);
    s.remoteConfig = std::make_unique<DesktopRemoteConfig>(*s.web);
    // Analytics and notifications are given the same records object, so both work on one database
    // handle.
    std::shared_ptr<RecordsDb> records = RecordsDb::Open(RecordsPath());
    s.analytics = std::make_unique<DesktopAnalytics>(records);
    s.review = std::make_unique<DesktopReview>(*s.overlays);
    s.notifications = std::make_unique<DesktopNotifications>(records, *s.overlays);
    return s;
}

}  // namespace velmora
