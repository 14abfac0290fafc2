#pragma once
#include <functional>

#include "platform/services/Lifeline.h"
#include "platform/services/Review.h"

namespace velmora {

// The in-app review for tests: the test picks the error codes of both steps; answers
// come at the next pump, or wait for FinishLaunch() when holdLaunch is on.
class FakeReview : public Review {
  public:
    ReviewError requestError = ReviewError::None;
    ReviewError launchError = ReviewError::None;
    bool holdLaunch = false;

    int requests = 0;
    int launches = 0;
    ReviewTicket lastTicket;  // the one the last launch was given

    bool LaunchWaiting() const { return static_cast<bool>(pending_); }
    void FinishLaunch();

    void RequestReview(std::function<void(ReviewError, ReviewTicket)> done) override;
    void LaunchReview(ReviewTicket ticket, std::function<void(ReviewError)> done) override;

  private:
    std::int64_t nextTicket_ = 1;
    std::function<void(ReviewError)> pending_;
    Lifeline lifeline_;
};

}  // namespace velmora
