#pragma once
#include <functional>
#include <set>
#include <vector>

#include "platform/services/Lifeline.h"
#include "platform/services/Overlay.h"
#include "platform/services/Review.h"

namespace velmora {

// The in-app review on the desktop: a small modal "rate us" card with five star buttons
// and "Not now". A request always gets a fresh ticket; a launch with a ticket that was
// never handed out, or is used up, fails with InvalidRequest. A launch while the card is
// already up shows nothing and succeeds, as the store does when it declines to ask again.
// Any button closes the card and answers the launch with None.
class DesktopReview : public Review, public OverlaySource {
  public:
    static constexpr int kNotNow = 0;  // star buttons have ids 1..5
    static constexpr OverlayRect kCardRect{60, 260, 360, 280};
    static OverlayRect StarRect(int stars);  // stars 1..5
    static constexpr OverlayRect kNotNowRect{160, 460, 160, 56};

    explicit DesktopReview(OverlayLayer& overlays);
    ~DesktopReview() override;
    DesktopReview(const DesktopReview&) = delete;
    DesktopReview& operator=(const DesktopReview&) = delete;

    void RequestReview(std::function<void(ReviewError, ReviewTicket)> done) override;
    void LaunchReview(ReviewTicket ticket, std::function<void(ReviewError)> done) override;

    bool DialogUp() const { return static_cast<bool>(pending_); }
    int LastStars() const { return lastStars_; }  // 0: "Not now" or nothing chosen yet

    void Update(float) override {}
    void AddCards(std::vector<OverlayCard>& out) const override;
    bool OnTap(float x, float y) override;

  private:
    OverlayLayer& overlays_;
    std::int64_t nextTicket_ = 1;
    std::set<std::int64_t> issued_;
    std::function<void(ReviewError)> pending_;
    int lastStars_ = 0;
    Lifeline lifeline_;
};

}  // namespace velmora
