#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/RemoteConfig.h"

namespace velmora {

class AdmobManager;

// Brings the remotely tuned values in once per run: check the service's dependencies, hand
// it our defaults, fetch (always from the server), and on success copy the ten values into
// Configure and the ad pacing. Any failure leaves the values the objects started with.
class RemoteConfigSetup {
  public:
    // Remote keys, in the order the defaults are registered.
    static constexpr const char* kMapSceneShowMenuRate = "mapscene_show_menurate";
    static constexpr const char* kMapSceneShowModel = "mapscene_show_model";
    static constexpr const char* kMapSceneShowRateTimeNumber = "mapscene_showrate_timenumber";
    static constexpr const char* kMaxCountMenuHome = "MaxCountMenuHome";
    static constexpr const char* kMaxCountMenuWin = "MaxCountMenuWin";
    static constexpr const char* kMaxCountMenuLose = "MaxCountMenuLose";
    static constexpr const char* kMaxCountPause = "MaxCountPause";
    static constexpr const char* kMinLevelShowRate = "min_level_show_rate";
    static constexpr const char* kMinLevelShowAds = "min_level_show_ads";
    static constexpr const char* kMaxRateCount = "max_rate_count";

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;  // last answer

    // The in-app defaults, in registration order.
    static ConfigDefaults Defaults();

    // Step 1; the rest follows on the service's answers. `owner` receives the pacing values;
    // answers that arrive after it is gone are dropped.
    void Start(AdmobManager* owner);

    // "YYYY-MM-DD HH:MM:SS" (UTC) for a time in milliseconds since 1970.
    static std::string FormatTime(std::int64_t msSince1970);

  private:
    static void InitializeRemoteConfig();
    static void FetchData(Handle<AdmobManager> owner);
    static void FetchComplete(Handle<AdmobManager> owner, FetchOutcome outcome);
    static void ApplyValues(AdmobManager& ads);
};

}  // namespace velmora
