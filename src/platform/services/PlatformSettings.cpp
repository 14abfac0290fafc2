#include "platform/services/PlatformSettings.h"

#include <cstdlib>

#include "platform/core/SettingsStore.h"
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
    s.adChildDirected = build::kAdChildDirected;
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
    // The settings store's folder, found the same way (a relative XDG_DATA_HOME ignored, the
    // user database's home when HOME is unset), so settings, records and the log never part.
    return SettingsStore::DataFolder().string();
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
