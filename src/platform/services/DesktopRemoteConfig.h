#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/ConfigTable.h"
#include "platform/services/Lifeline.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/WebClient.h"

namespace velmora {

// Remote configuration from the game's own server: a GET of
// "<PlatformSettings::serverUrl>/remoteconfig.json" through the web client, holding a
// JSON object of key → value. An answer of HTTP 429 throttles further fetches for
// PlatformSettings::remoteConfigThrottleSeconds; a transport or HTTP failure is reason
// Error; an answer that is not a JSON object is reason Other.
class DesktopRemoteConfig : public RemoteConfig {
  public:
    static constexpr const char* kDocument = "remoteconfig.json";

    explicit DesktopRemoteConfig(WebClient& web, ClockFn clock = SystemClockMs);

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const ConfigDefaults& defaults) override { table_.SetDefaults(defaults); }
    void Fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
    FetchInfo Info() const override { return info_; }
    bool Activate() override { return table_.Activate(); }

    bool GetBool(const std::string& key) const override { return table_.GetBool(key); }
    std::int64_t GetLong(const std::string& key) const override { return table_.GetLong(key); }
    double GetDouble(const std::string& key) const override { return table_.GetDouble(key); }
    std::string GetString(const std::string& key) const override { return table_.GetString(key); }

  private:
    void OnAnswer(const WebAnswer& answer);
    void Fail(FetchFailureReason reason);
    void Complete(FetchOutcome outcome);

    WebClient& web_;
    ClockFn clock_;
    ConfigTable table_;
    FetchInfo info_;
    bool inFlight_ = false;
    std::vector<std::function<void(FetchOutcome)>> waiting_;
    Lifeline lifeline_;
};

}  // namespace velmora
