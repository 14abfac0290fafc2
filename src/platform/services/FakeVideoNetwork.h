#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/services/Lifeline.h"
#include "platform/services/VideoNetwork.h"

namespace velmora {

// The second video network for tests. The test says which placements are ready and how
// a show ends; results are posted like the real ones.
class FakeVideoNetwork : public VideoNetwork {
  public:
    // --- chosen by the test ---
    bool supported = true;
    std::set<std::string> readyPlacements;  // ready once initialised
    std::optional<VideoResult> nextResult;  // empty: a show waits for Finish()
    bool staysReady = true;                 // false: a show uses up its placement

    // --- what the game did ---
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    int shows = 0;
    std::string lastPlacement;

    // --- driven by the test ---
    void SetReady(const std::string& placement, bool ready);
    bool Showing() const { return static_cast<bool>(pending_); }
    void Finish(VideoResult result);  // ends the show under way

    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& id, bool test) override;
    bool IsInitialized() const override { return initializeCalls > 0; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(VideoResult)> done) override;

  private:
    std::function<void(VideoResult)> pending_;
    Lifeline lifeline_;
};

}  // namespace velmora
