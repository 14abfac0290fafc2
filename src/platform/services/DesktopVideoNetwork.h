#pragma once
#include <string>
#include <vector>

#include "platform/services/Lifeline.h"
#include "platform/services/Overlay.h"
#include "platform/services/VideoCard.h"
#include "platform/services/VideoNetwork.h"

namespace velmora {

// The second video network on the desktop. Initialising starts a simulated load; once
// it ends (PlatformSettings::adLoadSeconds) every placement is ready when
// PlatformSettings::adFill is on. A show runs the countdown card: watched to the end is
// Finished, skip is Skipped; a placement that is not ready, or another ad already on
// screen, is Failed. After each show the next video loads.
class DesktopVideoNetwork : public VideoNetwork, public OverlaySource {
  public:
    explicit DesktopVideoNetwork(OverlayLayer& overlays);
    ~DesktopVideoNetwork() override;
    DesktopVideoNetwork(const DesktopVideoNetwork&) = delete;
    DesktopVideoNetwork& operator=(const DesktopVideoNetwork&) = delete;

    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(VideoResult)> done) override;

    void Update(float unscaledDt) override;
    void AddCards(std::vector<OverlayCard>& out) const override { video_.AddCard(out); }
    bool OnTap(float x, float y) override { return video_.OnTap(x, y); }

    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }

  private:
    void StartLoad();
    void Finish(std::function<void(VideoResult)> done, VideoResult result);

    OverlayLayer& overlays_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    bool loading_ = false;
    float loadLeft_ = 0;
    bool ready_ = false;
    VideoCard video_;
    Lifeline lifeline_;
};

}  // namespace velmora
