#pragma once
#include <cstdint>
#include <functional>

namespace velmora {

// The store's error codes for the in-app review flow.
enum class ReviewError { None = 0, StoreNotFound = -1, InvalidRequest = -2, Internal = -100 };

// What a review request hands back; good for one launch.
struct ReviewTicket {
    std::int64_t id = 0;
};

// The in-app review: ask for a ticket, then launch the review dialog with it. Both
// answer later, on the main thread. As on the phone, the answer to the launch never
// says what the player chose, and the store may decide to show nothing.
class Review {
  public:
    virtual ~Review() = default;
    virtual void RequestReview(std::function<void(ReviewError, ReviewTicket)> done) = 0;
    virtual void LaunchReview(ReviewTicket ticket, std::function<void(ReviewError)> done) = 0;
};

}  // namespace velmora
