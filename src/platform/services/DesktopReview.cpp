/*
 * Hands out review tickets and trades each for at most one showing of a modal star card.
 * RequestReview must come first, since LaunchReview accepts only a ticket still in issued_. The
 * launch's callback, pending_, doubles as the sign that the card is up: LaunchReview sets it,
 * AddCards draws while it is set, and OnTap clears it and answers.
 */
#include "platform/services/DesktopReview.h"

#include "platform/core/Log.h"

namespace velmora {

OverlayRect DesktopReview::StarRect(int stars) {
    // Stars are 56 wide in steps of 64, leaving gaps of 8: star 1 starts at 80 and star 5 at 336.
    return {80.0f + (stars - 1) * 64.0f, 370, 56, 56};
}

DesktopReview::DesktopReview(OverlayLayer& overlays) : overlays_(overlays) {
    overlays_.Attach(this);
}

DesktopReview::~DesktopReview() {
    overlays_.Detach(this);
}

void DesktopReview::RequestReview(std::function<void(ReviewError, ReviewTicket)> done) {
    ReviewTicket ticket{nextTicket_++};
    issued_.insert(ticket.id);
    EmitLater(lifeline_, done, ReviewError::None, ticket);
}

void DesktopReview::LaunchReview(ReviewTicket ticket, std::function<void(ReviewError)> done) {
    // Erasing both checks the ticket and spends it, even when the card is already up and nothing
    // new is shown.
    if (issued_.erase(ticket.id) == 0) {
        Log::Line("Review: launch with a ticket that was not handed out");
        EmitLater(lifeline_, done, ReviewError::InvalidRequest);
        return;
    }
    if (pending_) {
        EmitLater(lifeline_, done, ReviewError::None);
        return;
    }
    // A missing callback becomes one that does nothing, since an empty pending_ would mean no
    // card.
    pending_ = done ? std::move(done) : [](ReviewError) {};
}

void DesktopReview::AddCards(std::vector<OverlayCard>& out) const {
    if (!pending_) return;
    OverlayCard c;
    c.kind = OverlayKind::RateDialog;
    c.title = "Enjoying Velmora?";
    c.body = "Tap a star to rate it.";
    c.rect = kCardRect;
    c.closable = true;
    c.modal = true;
    for (int s = 1; s <= 5; ++s) c.buttons.push_back({s, "\u2605", StarRect(s), true});
    c.buttons.push_back({kNotNow, "Not now", kNotNowRect, true});
    out.push_back(std::move(c));
}

bool DesktopReview::OnTap(float x, float y) {
    if (!pending_) return false;
    // Built by AddCards, so taps are tested against the same rectangles that are drawn; with
    // pending_ set there is exactly one card.
    std::vector<OverlayCard> cards;
    AddCards(cards);
    int id = HitButton(cards.front(), x, y);
    if (id < 0) return true;  // modal: a tap beside the buttons is swallowed
    lastStars_ = id;
    Log::Line(id == kNotNow ? std::string("Review: not now")
                            : "Review: rated " + std::to_string(id) + " stars");
    auto done = std::move(pending_);
    // A moved-from std::function has no specified content, so it is emptied explicitly to take the
    // card down.
    pending_ = nullptr;
    EmitLater(lifeline_, done, ReviewError::None);
    return true;
}

}  // namespace velmora
