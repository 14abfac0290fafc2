#pragma once
#include <functional>
#include <string>

namespace velmora {

class AdNetwork;
class VideoNetwork;
class RemoteConfig;
class Analytics;

// How the game's facades reach the phone's services. Each returns nullptr when no
// service of that kind is installed (a tool or a test that does not need it); the
// facades then skip the call, as they would when a service fails.
namespace service_access {

struct Links {
    AdNetwork* ads = nullptr;
    VideoNetwork* video = nullptr;
    RemoteConfig* remote = nullptr;
    Analytics* events = nullptr;
    std::function<std::string()> deviceModel;  // empty: "unknown"
};

// The program (or a test) installs the services it runs with; the services must outlive
// every facade call. Install({}) disconnects them.
void Install(Links links);

AdNetwork* Ads();
VideoNetwork* Video();
RemoteConfig* Remote();
Analytics* Events();
std::string DeviceModel();

}  // namespace service_access

}  // namespace velmora
