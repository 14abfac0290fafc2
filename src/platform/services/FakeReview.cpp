/*
 * Answers both review steps through the main thread with the error codes the test chose, read when
 * the answer is posted.
 */
#include "platform/services/FakeReview.h"

namespace velmora {

void FakeReview::RequestReview(std::function<void(ReviewError, ReviewTicket)> done) {
    ++requests;
    ReviewTicket ticket;
    // Only a successful request uses up a number, so tickets run 1, 2, 3 across failures.
    if (requestError == ReviewError::None) ticket.id = nextTicket_++;
    EmitLater(lifeline_, done, requestError, ticket);
}

void FakeReview::LaunchReview(ReviewTicket ticket, std::function<void(ReviewError)> done) {
    ++launches;
    lastTicket = ticket;
    if (holdLaunch) {
        pending_ = std::move(done);
    } else {
        EmitLater(lifeline_, done, launchError);
    }
}

void FakeReview::FinishLaunch() {
    auto done = std::move(pending_);
    pending_ = nullptr;
    EmitLater(lifeline_, done, launchError);
}

}  // namespace velmora
