/*
 * Looks each service up in the installed set at the moment of the call and returns a plain pointer
 * that the set goes on owning. A kind left out comes back as null, so callers test before use.
 */
#include "services/ServiceAccess.h"

#include "platform/services/Services.h"

namespace velmora::service_access {

AdNetwork* Ads() {
    return Services::Get().ads.get();
}
VideoNetwork* Video() {
    return Services::Get().video.get();
}
RemoteConfig* Remote() {
    return Services::Get().remoteConfig.get();
}
Analytics* Events() {
    return Services::Get().analytics.get();
}
Review* Reviews() {
    return Services::Get().review.get();
}
Notifications* Notifier() {
    return Services::Get().notifications.get();
}
System* Device() {
    return Services::Get().system.get();
}

std::string DeviceModel() {
    auto* system = Device();
    return system ? system->DeviceModel() : std::string("unknown");
}

}  // namespace velmora::service_access
