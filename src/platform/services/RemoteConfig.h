#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ConfigValue.h"

namespace velmora {

// Whether the service's own platform parts are in place (the phone may need to update
// them first). The desktop is always Available.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// How the fetch task itself ended (what its completion handler is told).
enum class FetchOutcome { Completed, Failed, Cancelled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Other };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;  // Pending until the first fetch ends
    FetchFailureReason reason = FetchFailureReason::None;
    std::int64_t throttledEndMs = 0;  // when fetching may start again (ms since 1970 UTC)
    std::int64_t fetchTimeMs = 0;     // last successful fetch, 0 before any
};

using ConfigDefaults = std::vector<std::pair<std::string, ConfigValue>>;

// Remote configuration: in-app defaults, a fetch of the server's values, and an
// activation that makes the fetched values the ones read. Reads never block.
class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const ConfigDefaults& defaults) = 0;
    // Fetches unless the last successful fetch is younger than cacheExpirySeconds
    // (0: always fetch). `done` runs on the main thread.
    virtual void Fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the last fetched values active; false when there was nothing new.
    virtual bool Activate() = 0;

    // The active value, else the default, else false / 0 / "".
    virtual bool GetBool(const std::string& key) const = 0;
    virtual std::int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace velmora
