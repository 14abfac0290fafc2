#include "services/RemoteConfigSetup.h"

#include <ctime>

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"
#include "progress/Configure.h"
#include "services/AdmobManager.h"
#include "services/ServiceAccess.h"

namespace velmora {

using service_access::Remote;

namespace {

// The service hands out 64-bit integers; our fields are 32-bit and keep the low bits. A
// value that is no number ("abc" read as 0 showed the banner from level 1) or below zero (a
// negative pace showed an ad every time) keeps the field as it is, with a line saying so: the
// server tunes the game, it does not get to break it.
int ReadInt(const RemoteConfig& remote, const char* key, int current) {
    const std::string text = remote.GetString(key);
    const auto value = ConfigValue(text).Long();
    const int low = value ? static_cast<int>(static_cast<std::uint32_t>(*value)) : 0;
    if (value && low >= 0) return low;
    Log::Line(std::string("RemoteConfig: \"") + key + "\" = \"" + text.substr(0, 40) +
              "\" is not a count of zero or more, keeping " + std::to_string(current));
    return current;
}

}  // namespace

ConfigDefaults RemoteConfigSetup::Defaults() {
    return {
        {kMapSceneShowMenuRate, ConfigValue(true)},
        {kMapSceneShowModel, ConfigValue(1)},
        {kMapSceneShowRateTimeNumber, ConfigValue(9)},
        {kMaxCountMenuHome, ConfigValue(999)},
        {kMaxCountMenuWin, ConfigValue(1)},
        {kMaxCountMenuLose, ConfigValue(1)},
        {kMaxCountPause, ConfigValue(999)},
        {kMinLevelShowRate, ConfigValue(15)},
        {kMinLevelShowAds, ConfigValue(4)},
        {kMaxRateCount, ConfigValue(5)},
    };
}

std::string RemoteConfigSetup::FormatTime(std::int64_t msSince1970) {
    const std::time_t seconds = static_cast<std::time_t>(msSince1970 / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

void RemoteConfigSetup::Start(AdmobManager* owner) {
    auto* remote = Remote();
    if (!remote) return;
    Handle<AdmobManager> handle(owner);
    remote->CheckDependencies([handle](DependencyStatus status) {
        if (!handle) return;
        handle->RemoteSetup()->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            InitializeRemoteConfig();
            FetchData(handle);
        } else {
            Log::Line(std::string("Could not resolve all Orvane dependencies: ") +
                      DependencyStatusName(status));
        }
    });
}

void RemoteConfigSetup::InitializeRemoteConfig() {
    auto* remote = Remote();
    if (!remote) return;
    remote->SetDefaults(Defaults());
    Log::Line("RemoteConfig configured and ready!");
}

void RemoteConfigSetup::FetchData(Handle<AdmobManager> owner) {
    auto* remote = Remote();
    if (!remote) return;
    if (!PlatformSettings::Current().Online()) return;  // the defaults stand
    Log::Line("Fetching data...");
    // An expiry of zero: every launch asks the server, never a cached answer.
    remote->Fetch(0, [owner](FetchOutcome outcome) { FetchComplete(owner, outcome); });
}

void RemoteConfigSetup::FetchComplete(Handle<AdmobManager> owner, FetchOutcome outcome) {
    if (!owner) return;
    switch (outcome) {
        case FetchOutcome::Cancelled:
            Log::Line("Fetch canceled.");
            break;
        case FetchOutcome::Failed:
            Log::Line("Fetch encountered an error.");
            break;
        case FetchOutcome::Completed:
            Log::Line("Fetch completed successfully!");
            break;
    }
    auto* remote = Remote();
    if (!remote) return;
    const FetchInfo info = remote->Info();
    switch (info.status) {
        case LastFetchStatus::Pending:
            Log::Line("Latest Fetch call still pending.");
            return;
        case LastFetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled) {
                Log::Line("Fetch throttled until " + FormatTime(info.throttledEndMs));
            } else if (info.reason == FetchFailureReason::Error) {
                Log::Line("Fetch failed for unknown reason");
            }
            return;
        case LastFetchStatus::Success:
            // The values are read right after asking for the activation, as the service
            // makes them current at once.
            remote->Activate();
            Log::Line("Remote data loaded and ready (last fetch time " +
                      FormatTime(info.fetchTimeMs) + ").");
            ApplyValues(*owner);
            return;
    }
}

void RemoteConfigSetup::ApplyValues(AdmobManager& ads) {
    auto* remote = Remote();
    if (!remote) return;
    // A key the server does not hold yields its registered default, so a successful fetch
    // always replaces the values the objects started with.
    if (auto* config = Configure::instance) {
        config->bMapScene_Show_MenuRate = remote->GetBool(kMapSceneShowMenuRate);
        config->iMapScene_Show_Model =
            ReadInt(*remote, kMapSceneShowModel, config->iMapScene_Show_Model);
        config->iMapScene_ShowRate_TimeNumber =
            ReadInt(*remote, kMapSceneShowRateTimeNumber, config->iMapScene_ShowRate_TimeNumber);
        config->iMinLevel_ShowRate =
            ReadInt(*remote, kMinLevelShowRate, config->iMinLevel_ShowRate);
        config->iMinLevel_ShowAdsFull =
            ReadInt(*remote, kMinLevelShowAds, config->iMinLevel_ShowAdsFull);
        config->iMax_RateCount = ReadInt(*remote, kMaxRateCount, config->iMax_RateCount);
    }
    ads.m_nMaxCountMenuHome = ReadInt(*remote, kMaxCountMenuHome, ads.m_nMaxCountMenuHome);
    ads.m_nMaxCountMenuWin = ReadInt(*remote, kMaxCountMenuWin, ads.m_nMaxCountMenuWin);
    ads.m_nMaxCountMenuLose = ReadInt(*remote, kMaxCountMenuLose, ads.m_nMaxCountMenuLose);
    ads.m_nMaxCountPause = ReadInt(*remote, kMaxCountPause, ads.m_nMaxCountPause);
}

}  // namespace velmora
