#include "platform/web/WebServices.h"

#include <emscripten/emscripten.h>

#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DesktopRemoteConfig.h"
#include "platform/services/DesktopReview.h"
#include "platform/services/DesktopSystem.h"
#include "platform/services/DesktopVideoNetwork.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/RecordsDb.h"
#include "platform/web/BrowserNotifier.h"
#include "platform/web/FetchWebClient.h"

namespace {

// (JavaScript, which clang-format would take apart.)
// clang-format off
// The address has passed the address policy (https or the store's page, in its normal form).
// noopener: the opened page gets no handle on the game's.
EM_JS(int, OpenInNewTab, (const char* address), {
    var w = window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
    return 1;
})
// clang-format on

}  // namespace

namespace velmora::web {

Services MakeWebServices() {
    Services s;
    s.overlays = std::make_unique<OverlayLayer>();
    s.web = std::make_unique<FetchWebClient>();
    // A store page opens as the store's web page, as on the desktop.
    s.system = std::make_unique<DesktopSystem>(
        [](const std::string& address) { return OpenInNewTab(address.c_str()) != 0; });
    s.ads = std::make_unique<DesktopAdNetwork>(*s.overlays);
    s.video = std::make_unique<DesktopVideoNetwork>(*s.overlays);
    s.remoteConfig = std::make_unique<DesktopRemoteConfig>(*s.web);
    std::shared_ptr<RecordsDb> records = RecordsDb::Open(RecordsPath());
    s.analytics = std::make_unique<DesktopAnalytics>(records);
    s.review = std::make_unique<DesktopReview>(*s.overlays);
    s.notifications = std::make_unique<DesktopNotifications>(records, *s.overlays, SystemClockMs,
                                                             BrowserNotifier());
    return s;
}

}  // namespace velmora::web
