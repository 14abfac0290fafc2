#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "art/Art.h"
#include "platform/core/Behaviour.h"

namespace velmora {

// Paints the next screen's pictures on a worker thread while this one shows (from its
// kAfterFrames-th frame on, clear of its own first frames), so the frame
// that builds the next screen does not paint them (the world map's tile and pieces take
// some 45 ms). What is finished moves into the picture bank once a frame; leaving the screen
// early waits for the rest, which the next screen would paint anyway. The browser build has
// no threads: there each picture is still painted when it is first used.
class PaintAhead : public Behaviour {
  public:
    static constexpr int kAfterFrames = 30;
    std::vector<std::string_view> pictures;  // one name of each group is enough

    void Update() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<art::BackgroundPainter> painter_;
    int frames_ = 0;
};

}  // namespace velmora
