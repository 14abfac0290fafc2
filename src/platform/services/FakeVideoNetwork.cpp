/*
 * Simulates a video network whose shows end at once with nextResult, or stay pending until Finish
 * supplies a result. Either way the callback is posted through the lifeline and never runs inside
 * Show.
 */
#include "platform/services/FakeVideoNetwork.h"

#include "platform/core/Log.h"

namespace velmora {

void FakeVideoNetwork::SetReady(const std::string& placement, bool ready) {
    if (ready) {
        readyPlacements.insert(placement);
    } else {
        readyPlacements.erase(placement);
    }
}

void FakeVideoNetwork::Initialize(const std::string& id, bool test) {
    ++initializeCalls;
    gameId = id;
    testMode = test;
}

bool FakeVideoNetwork::IsReady(const std::string& placement) const {
    // A pending show makes every placement unready, so a second Show fails instead of overwriting
    // the stored callback.
    return supported && IsInitialized() && !pending_ && readyPlacements.count(placement) > 0;
}

void FakeVideoNetwork::Show(const std::string& placement, std::function<void(VideoResult)> done) {
    lastPlacement = placement;
    if (!IsReady(placement)) {
        Log::Line("VideoNetwork: placement \"" + placement + "\" is not ready");
        EmitLater(lifeline_, done, VideoResult::Failed);
        return;
    }
    ++shows;
    if (!staysReady) readyPlacements.erase(placement);
    if (nextResult) {
        EmitLater(lifeline_, done, *nextResult);
    } else {
        pending_ = std::move(done);
    }
}

void FakeVideoNetwork::Finish(VideoResult result) {
    auto done = std::move(pending_);
    // A moved-from std::function has an unspecified state; clearing it makes Showing() false.
    pending_ = nullptr;
    EmitLater(lifeline_, done, result);
}

}  // namespace velmora
