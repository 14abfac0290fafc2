#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Overlay.h"

namespace velmora {

// The desktop picture of a rewarded video: a full-screen card counting down, with a
// skip button and a "visit advertiser" button. Both video stand-ins use it.
class VideoCard {
  public:
    enum Button { kSkip = 1, kVisit = 2 };
    static constexpr OverlayRect kSkipRect{330, 40, 130, 56};
    static constexpr OverlayRect kVisitRect{120, 640, 240, 64};

    struct Handlers {
        std::function<void()> watched;  // countdown reached zero; the card is gone
        std::function<void()> skipped;  // skip pressed; the card is gone
        std::function<void()> visited;  // visit pressed; the card stays
    };

    void Start(float seconds, std::string title, Handlers handlers);
    bool Active() const { return active_; }
    float SecondsLeft() const { return left_; }

    void Update(float unscaledDt);
    bool OnTap(float x, float y);  // true while active: the card is modal
    void AddCard(std::vector<OverlayCard>& out) const;

  private:
    bool active_ = false;
    float left_ = 0;
    std::string title_;
    Handlers handlers_;
};

}  // namespace velmora
