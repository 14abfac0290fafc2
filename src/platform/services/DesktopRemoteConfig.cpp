/*
 * Fetches the game's configuration document and answers callers through callbacks. Fetch queues
 * the caller first, then settles at once when throttled or still fresh, or starts a web request
 * whose answer arrives in OnAnswer. Each path ends in Complete, directly or through Fail, so
 * callers that joined a running request get the same outcome as the one that started it. A fetch
 * only hands new values to table_; Activate is a separate call on that table.
 */
#include "platform/services/DesktopRemoteConfig.h"

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"

namespace velmora {

DesktopRemoteConfig::DesktopRemoteConfig(WebClient& web, ClockFn clock)
    : web_(web), clock_(std::move(clock)) {}

void DesktopRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing to install on the desktop, but the answer still comes later, as on a phone.
    EmitLater(lifeline_, done, DependencyStatus::Available);
}

void DesktopRemoteConfig::Fetch(std::int64_t cacheExpirySeconds,
                                std::function<void(FetchOutcome)> done) {
    // Queued before the checks below, because Fail and Complete answer only what is in waiting_.
    waiting_.push_back(std::move(done));
    if (inFlight_) return;  // joins the fetch under way

    const std::int64_t now = clock_();
    // Checked before freshness, so a fetch inside the throttle window fails even when the cached
    // values are recent enough.
    if (info_.throttledEndMs > now) {
        Log::Line("RemoteConfig: fetch throttled");
        Fail(FetchFailureReason::Throttled);
        return;
    }
    // With an expiry of 60, a success 59,999 ms ago is still fresh and one 60,000 ms ago is not.
    // An expiry of zero or less goes to the server.
    bool fresh = info_.fetchTimeMs > 0 && cacheExpirySeconds > 0 &&
                 now - info_.fetchTimeMs < cacheExpirySeconds * 1000;
    if (fresh) {
        // The cached values stand; the fetch succeeds without asking the server.
        info_.status = LastFetchStatus::Success;
        info_.reason = FetchFailureReason::None;
        Complete(FetchOutcome::Completed);
        return;
    }
    inFlight_ = true;
    info_.status = LastFetchStatus::Pending;
    info_.reason = FetchFailureReason::None;
    std::string url = JoinUrl(PlatformSettings::Current().serverUrl, kDocument);
    web_.GetText(url, lifeline_.Guard([this](WebAnswer answer) { OnAnswer(answer); }));
}

void DesktopRemoteConfig::OnAnswer(const WebAnswer& answer) {
    // Cleared on success and failure alike; left set, later fetches would queue behind a request
    // that has already ended.
    inFlight_ = false;
    if (!answer.ok) {
        if (answer.status == 429) {
            info_.throttledEndMs =
                clock_() + PlatformSettings::Current().remoteConfigThrottleSeconds * 1000;
            Log::Line("RemoteConfig: server throttled the fetch");
            Fail(FetchFailureReason::Throttled);
        } else {
            Log::Line("RemoteConfig: fetch failed: " + answer.error);
            Fail(FetchFailureReason::Error);
        }
        return;
    }
    std::string error;
    auto values = ConfigTable::ParseDocument(answer.body, error);
    if (!values) {
        Log::Line("RemoteConfig: " + error);
        Fail(FetchFailureReason::Other);
        return;
    }
    // Reached only with a parsed document, so a failed fetch leaves the table and fetchTimeMs as
    // they were.
    table_.SetFetched(std::move(*values));
    info_.status = LastFetchStatus::Success;
    info_.reason = FetchFailureReason::None;
    info_.fetchTimeMs = clock_();
    Complete(FetchOutcome::Completed);
}

void DesktopRemoteConfig::Fail(FetchFailureReason reason) {
    info_.status = LastFetchStatus::Failure;
    info_.reason = reason;
    Complete(FetchOutcome::Failed);
}

void DesktopRemoteConfig::Complete(FetchOutcome outcome) {
    // The queue is emptied before answering, so each caller is answered once and a callback that
    // fetches again joins a new round.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) EmitLater(lifeline_, done, outcome);
}

}  // namespace velmora
