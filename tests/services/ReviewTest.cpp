/*
 * Tests the two steps of asking for a review: RequestReview hands out a ticket, and LaunchReview
 * spends it to put up a rating dialog as a card in the OverlayLayer. Tests press its buttons by
 * sending taps to the overlay, and the answers arrive when the main thread's queue is drained. The
 * answer is the same whether the player rated or declined, so the choice is read from LastStars.
 * FakeReview is checked last, with errors and timing set by the test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ServiceTestSupport.h"
#include "platform/services/DesktopReview.h"
#include "platform/services/FakeReview.h"

namespace velmora {
namespace {

class DesktopReviewTest : public svctest::ServiceTest {
  protected:
    // Drains the main thread, so answers already waiting from earlier calls are delivered here
    // too. If no ticket arrives, the check fails and a default ticket is returned, which avoids
    // reading an empty optional.
    ReviewTicket RequestTicket() {
        std::optional<ReviewTicket> ticket;
        review_.RequestReview([&](ReviewError e, ReviewTicket t) {
            EXPECT_EQ(e, ReviewError::None);
            ticket = t;
        });
        EXPECT_FALSE(ticket.has_value());  // answers later
        svctest::DrainMainThread();
        EXPECT_TRUE(ticket.has_value());
        return ticket.value_or(ReviewTicket{});
    }
    void Tap(const OverlayRect& r) { overlays_.OnTap(r.x + r.w / 2, r.y + r.h / 2); }

    OverlayLayer overlays_;
    // Holds on to overlays_, so it must be declared after it to be built later and destroyed
    // first.
    DesktopReview review_{overlays_};
};

TEST_F(DesktopReviewTest, LaunchShowsTheDialogUntilAButtonIsPressed) {
    ReviewTicket ticket = RequestTicket();
    std::optional<ReviewError> launched;
    review_.LaunchReview(ticket, [&](ReviewError e) { launched = e; });
    auto cards = overlays_.Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, OverlayKind::RateDialog);
    EXPECT_TRUE(cards[0].modal);
    EXPECT_EQ(cards[0].buttons.size(), 6u);

    EXPECT_TRUE(overlays_.OnTap(5, 5));  // beside the card: swallowed, nothing chosen
    svctest::DrainMainThread();
    EXPECT_FALSE(launched.has_value());

    Tap(DesktopReview::StarRect(4));
    svctest::DrainMainThread();
    EXPECT_EQ(launched, ReviewError::None);
    EXPECT_EQ(review_.LastStars(), 4);
    EXPECT_FALSE(review_.DialogUp());
    EXPECT_TRUE(overlays_.Cards().empty());
    EXPECT_TRUE(Log::Contains("Review: rated 4 stars"));
}

TEST_F(DesktopReviewTest, NotNowAlsoAnswersNone) {
    std::optional<ReviewError> launched;
    review_.LaunchReview(RequestTicket(), [&](ReviewError e) { launched = e; });
    Tap(DesktopReview::kNotNowRect);
    svctest::DrainMainThread();
    EXPECT_EQ(launched, ReviewError::None);
    // Declining also answers None, so 0 stars is what tells it apart from a rating.
    EXPECT_EQ(review_.LastStars(), 0);
}

TEST_F(DesktopReviewTest, TicketsAreGoodForOneLaunch) {
    ReviewTicket ticket = RequestTicket();
    std::vector<ReviewError> answers;
    auto record = [&](ReviewError e) { answers.push_back(e); };
    review_.LaunchReview(ReviewTicket{12345}, record);  // never handed out
    review_.LaunchReview(ticket, record);
    Tap(DesktopReview::kNotNowRect);
    review_.LaunchReview(ticket, record);  // used up
    // Nothing was drained after the ticket was requested, so the three answers come out here in
    // call order. The tap falls between the two launches of the real ticket, which puts its None
    // in the middle.
    svctest::DrainMainThread();
    EXPECT_EQ(answers, (std::vector<ReviewError>{ReviewError::InvalidRequest, ReviewError::None,
                                                 ReviewError::InvalidRequest}));
    EXPECT_EQ(Log::Count("Review: launch with a ticket that was not handed out"), 2);
}

TEST_F(DesktopReviewTest, SecondLaunchWhileUpShowsNothingMore) {
    std::vector<ReviewError> answers;
    auto record = [&](ReviewError e) { answers.push_back(e); };
    review_.LaunchReview(RequestTicket(), record);
    // This ticket is valid, so the launch is not refused. It is answered None at once while the
    // first launch goes on waiting for a button.
    review_.LaunchReview(RequestTicket(), record);
    svctest::DrainMainThread();
    EXPECT_EQ(answers, std::vector<ReviewError>{ReviewError::None});  // the second one
    EXPECT_EQ(overlays_.Cards().size(), 1u);
    Tap(DesktopReview::StarRect(5));
    svctest::DrainMainThread();
    // The tap closes the one dialog and delivers the answer still owed to the first launch.
    EXPECT_EQ(answers.size(), 2u);
}

TEST(FakeReviewTest, TestChoosesErrorsAndTiming) {
    FakeReview review;
    review.requestError = ReviewError::StoreNotFound;
    std::optional<ReviewError> requested;
    // Starts at 99 so that the 0 seen later proves the failed request passed an empty ticket to
    // the callback.
    ReviewTicket ticket{99};
    review.RequestReview([&](ReviewError e, ReviewTicket t) {
        requested = e;
        ticket = t;
    });
    svctest::DrainMainThread();
    EXPECT_EQ(requested, ReviewError::StoreNotFound);
    EXPECT_EQ(ticket.id, 0);

    review.requestError = ReviewError::None;
    // Keeps the launch unanswered through a drain until FinishLaunch is called, and the chosen
    // error is delivered by the drain after that.
    review.holdLaunch = true;
    review.launchError = ReviewError::Internal;
    std::optional<ReviewError> launched;
    review.LaunchReview(ReviewTicket{7}, [&](ReviewError e) { launched = e; });
    svctest::DrainMainThread();
    EXPECT_TRUE(review.LaunchWaiting());
    EXPECT_FALSE(launched.has_value());
    review.FinishLaunch();
    svctest::DrainMainThread();
    EXPECT_EQ(launched, ReviewError::Internal);
    EXPECT_EQ(review.lastTicket.id, 7);
    EXPECT_EQ(review.requests, 1);
    EXPECT_EQ(review.launches, 1);
}

}  // namespace
}  // namespace velmora
