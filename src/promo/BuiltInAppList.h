#pragma once
#include <string>

namespace velmora {

// The studio's app list as it ships inside the game, for the first launch and for any
// run that has never reached the server. Product data: the entries live in one table in
// BuiltInAppList.cpp; the picture addresses are paths on the game's server.
class BuiltInAppList {
  public:
    static constexpr float kVersion = 2.9f;
    static constexpr int kEntries = 17;

    // The list document ({"data": [...]}), picture addresses joined to `serverBase`.
    static std::string Text(const std::string& serverBase);
    // The same on the configured server (PlatformSettings::serverUrl).
    static std::string Text();
};

}  // namespace velmora
