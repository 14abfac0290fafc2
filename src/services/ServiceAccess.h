#pragma once
#include <string>

namespace velmora {

class AdNetwork;
class VideoNetwork;
class RemoteConfig;
class Analytics;
class Review;
class Notifications;
class System;

// Short ways for the game's facades to reach the installed platform services
// (Services::Get()). A set may leave a kind out; the facades then skip the call, as they
// would when a service fails.
namespace service_access {
AdNetwork* Ads();
VideoNetwork* Video();
RemoteConfig* Remote();
Analytics* Events();
Review* Reviews();
Notifications* Notifier();
System* Device();
std::string DeviceModel();  // "unknown" without a system service
}  // namespace service_access

}  // namespace velmora
