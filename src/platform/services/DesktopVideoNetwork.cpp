/*
 * Simulates a video network with timers in place of real downloads. Initialize starts a load,
 * Update counts it down and sets ready_, and Show spends ready_ on a countdown card whose end
 * starts the next load. Progress therefore depends on Update being called, and results reach the
 * caller through a posted task.
 */
#include "platform/services/DesktopVideoNetwork.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"

namespace velmora {

DesktopVideoNetwork::DesktopVideoNetwork(OverlayLayer& overlays) : overlays_(overlays) {
    overlays_.Attach(this);
}

DesktopVideoNetwork::~DesktopVideoNetwork() {
    overlays_.Detach(this);
}

void DesktopVideoNetwork::Initialize(const std::string& gameId, bool testMode) {
    // Repeating the current id changes nothing, not even the test mode; a different id drops the
    // ready video and loads again.
    if (initialized_ && gameId == gameId_) return;
    if (gameId.empty()) {
        Log::Line("VideoNetwork: initialise without a game id");
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    ready_ = false;
    StartLoad();
}

void DesktopVideoNetwork::StartLoad() {
    loading_ = true;
    loadLeft_ = std::max(0.0f, PlatformSettings::Current().adLoadSeconds);
}

bool DesktopVideoNetwork::IsReady(const std::string& placement) const {
    // One ready_ flag serves all placements, so the name only has to be non-empty. Nothing is
    // ready while a video is running.
    return initialized_ && ready_ && !placement.empty() && !video_.Active();
}

void DesktopVideoNetwork::Finish(std::function<void(VideoResult)> done, VideoResult result) {
    if (result == VideoResult::Failed) Log::Line("VideoNetwork: show failed");
    // Posted instead of called here, so the caller's handler does not run inside Show.
    if (done) lifeline_.Post([done = std::move(done), result] { done(result); });
}

void DesktopVideoNetwork::Show(const std::string& placement,
                               std::function<void(VideoResult)> done) {
    if (!IsReady(placement)) {
        Log::Line("VideoNetwork: placement \"" + placement + "\" is not ready");
        Finish(std::move(done), VideoResult::Failed);
        return;
    }
    if (overlays_.ModalActive()) {
        Log::Line("VideoNetwork: another ad is on screen");
        Finish(std::move(done), VideoResult::Failed);
        return;
    }
    // Spent now, while the next load waits for the watched or skipped handler, so no load started
    // by this show runs behind the card.
    ready_ = false;
    VideoCard::Handlers h;
    h.watched = [this, done] {
        Finish(done, VideoResult::Finished);
        StartLoad();
    };
    h.skipped = [this, done] {
        Finish(done, VideoResult::Skipped);
        StartLoad();
    };
    video_.Start(std::max(0.0f, PlatformSettings::Current().rewardedVideoSeconds), "Video",
                 std::move(h));
}

void DesktopVideoNetwork::Update(float unscaledDt) {
    // The time left is reduced only while loading, because the first condition guards the
    // subtraction.
    if (loading_ && (loadLeft_ -= unscaledDt) <= kCountdownSlack) {
        loading_ = false;
        // Read when the load ends, so a changed setting counts from the next finished load. With
        // no fill and a load time of zero, there is one attempt per Update.
        ready_ = PlatformSettings::Current().adFill;
        // No fill: try again after another load time, as the real network keeps trying.
        if (!ready_) StartLoad();
    }
    video_.Update(unscaledDt);
}

}  // namespace velmora
