/*
 * Plays a remote configuration server: Fetch queues its callback and marks the state Pending, and
 * Finish, run later from the main thread, applies the test's chosen outcome.
 */
#include "platform/services/FakeRemoteConfig.h"

namespace velmora {

void FakeRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
    ++dependencyChecks;
    EmitLater(lifeline_, done, dependencyStatus);
}

void FakeRemoteConfig::SetDefaults(const ConfigDefaults& d) {
    defaults = d;
    table_.SetDefaults(d);
}

void FakeRemoteConfig::Fetch(std::int64_t cacheExpirySeconds,
                             std::function<void(FetchOutcome)> done) {
    ++fetches;
    lastCacheExpiry = cacheExpirySeconds;
    waiting_.push_back(std::move(done));
    info_.status = LastFetchStatus::Pending;
    info_.reason = FetchFailureReason::None;
    if (autoComplete) lifeline_.Post([this] { Finish(); });
}

void FakeRemoteConfig::CompleteFetch() {
    lifeline_.Post([this] { Finish(); });
}

void FakeRemoteConfig::Finish() {
    // One Finish answers every waiting fetch, so a second one posted for the same batch finds
    // nothing to do.
    if (waiting_.empty()) return;
    info_ = nextInfo;
    if (info_.status == LastFetchStatus::Success) table_.SetFetched(serverValues);
    // The list is emptied before the callbacks run, so a callback that calls Fetch again queues
    // for the next Finish.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) {
        if (done) done(nextOutcome);
    }
}

bool FakeRemoteConfig::Activate() {
    ++activations;
    return table_.Activate();
}

}  // namespace velmora
