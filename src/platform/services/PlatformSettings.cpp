#include "platform/services/PlatformSettings.h"

#include <cstdlib>

#include "velmora/BuildSettings.h"

namespace velmora {

PlatformSettings PlatformSettings::FromBuild() {
    PlatformSettings s;
    s.serverUrl = build::kServerUrl;
    s.packageId = build::kPackageId;
    s.versionText = build::kVersionText;
    s.versionCode = build::kVersionCode;
    s.bannerId = build::kAdBannerId;
    s.interstitialId = build::kAdInterstitialId;
    s.rewardedId = build::kAdRewardedId;
    s.videoGameId = build::kVideoGameId;
    s.adFill = build::kAdFill;
    return s;
}

PlatformSettings& PlatformSettings::Current() {
    static PlatformSettings current = FromBuild();
    return current;
}

void PlatformSettings::Reset() {
    Current() = FromBuild();
}

std::string DataFolder() {
    const auto& s = PlatformSettings::Current();
    if (!s.dataFolder.empty()) return s.dataFolder;
    // A relative XDG_DATA_HOME is to be ignored, which also keeps the records from
    // landing wherever the game happened to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/velmora";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::string(home) + "/.local/share/velmora";
    }
    return {};
}

std::string RecordsPath() {
    std::string folder = DataFolder();
    return folder.empty() ? std::string() : folder + "/records.db";
}

std::string JoinUrl(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string out(base);
    out += '/';
    out += path;
    return out;
}

}  // namespace velmora
