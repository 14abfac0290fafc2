#include "services/ServiceAccess.h"

#include <utility>

namespace velmora::service_access {

namespace {
Links& Current() {
    static Links links;
    return links;
}
}  // namespace

void Install(Links links) { Current() = std::move(links); }

AdNetwork* Ads() { return Current().ads; }
VideoNetwork* Video() { return Current().video; }
RemoteConfig* Remote() { return Current().remote; }
Analytics* Events() { return Current().events; }

std::string DeviceModel() {
    const auto& model = Current().deviceModel;
    return model ? model() : std::string("unknown");
}

}  // namespace velmora::service_access
