#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/ConfigTable.h"
#include "platform/services/Lifeline.h"
#include "platform/services/RemoteConfig.h"

namespace velmora {

// Remote configuration for tests. The test sets the dependency answer, the server's
// values and how the next fetch ends; fetches complete at the next pump, or wait for
// CompleteFetch() when autoComplete is off.
class FakeRemoteConfig : public RemoteConfig {
  public:
    // --- chosen by the test ---
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::map<std::string, ConfigValue> serverValues;  // what a successful fetch brings
    FetchOutcome nextOutcome = FetchOutcome::Completed;
    FetchInfo nextInfo{LastFetchStatus::Success, FetchFailureReason::None, 0, 1};
    bool autoComplete = true;

    // --- what the game did ---
    int dependencyChecks = 0;
    int fetches = 0;
    std::int64_t lastCacheExpiry = -1;
    int activations = 0;
    ConfigDefaults defaults;

    // --- driven by the test ---
    bool FetchWaiting() const { return !waiting_.empty(); }
    void CompleteFetch();  // ends the waiting fetch with nextOutcome / nextInfo

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const ConfigDefaults& d) override;
    void Fetch(std::int64_t cacheExpirySeconds, std::function<void(FetchOutcome)> done) override;
    FetchInfo Info() const override { return info_; }
    bool Activate() override;

    bool GetBool(const std::string& key) const override { return table_.GetBool(key); }
    std::int64_t GetLong(const std::string& key) const override { return table_.GetLong(key); }
    double GetDouble(const std::string& key) const override { return table_.GetDouble(key); }
    std::string GetString(const std::string& key) const override { return table_.GetString(key); }

  private:
    void Finish();

    ConfigTable table_;
    FetchInfo info_;
    std::vector<std::function<void(FetchOutcome)>> waiting_;
    Lifeline lifeline_;
};

}  // namespace velmora
