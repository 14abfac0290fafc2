// The services' cards keep their parts apart: the title, the body, the countdown badge and
// every button stand clear of each other and inside the card.
#include <gtest/gtest.h>

#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/VideoCard.h"
#include "platform/soft/OverlayCards.h"

namespace velmora::soft {
namespace {

// The comparisons are strict, so parts that only share an edge don't overlap: x 0 with width 100
// against x 100 fails on 100 < 100. A part of zero width overlaps nothing, which lets a card
// without a badge pass.
bool Overlap(const OverlayRect& a, const OverlayRect& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}
// Edges may coincide: in a card of {20, 700, 440, 70} a part may reach exactly x 460 and y 770.
// Zero width passes wherever the part lies.
bool Inside(const OverlayRect& a, const OverlayRect& card) {
    return a.w == 0 || (a.x >= card.x && a.y >= card.y && a.x + a.w <= card.x + card.w &&
                        a.y + a.h <= card.y + card.h);
}

TEST(OverlayCardLayout, TitleBadgeAndButtonsStandApart) {
    std::vector<OverlayCard> cards;
    VideoCard video;
    video.Start(15, "Watch to unlock every level", {});
    // Added before the others, so the video's card is cards[0], which the last check relies on.
    video.AddCard(cards);
    OverlayCard interstitial;  // as the desktop ad network draws it, still counting down
    interstitial.kind = OverlayKind::Interstitial;
    interstitial.title = "Advertisement";
    interstitial.body = "Interstitial ad";
    interstitial.rect = {0, 0, 480, 800};
    interstitial.secondsLeft = 3;
    // Taking the rect from the network's own constant means that moving the button there is tested
    // here too.
    interstitial.buttons.push_back({1, "3", DesktopAdNetwork::kCloseRect, false});
    cards.push_back(interstitial);
    OverlayCard toast;
    toast.title = "Reminder";
    toast.body = "Your daily levels are waiting";
    toast.rect = {20, 700, 440, 70};
    cards.push_back(toast);
    OverlayCard reminder;  // a notification's toast as it arrives, counting down
    reminder.kind = OverlayKind::Toast;
    reminder.title = "VELMORA";
    reminder.body = "Thank you! Installing is successful!";
    reminder.rect = DesktopNotifications::kToastRect;
    reminder.secondsLeft = 4;
    reminder.closable = true;
    cards.push_back(reminder);
    // Three cards are pushed here, so AddCard must have added exactly one; otherwise the test ends
    // before cards[0] is read.
    ASSERT_EQ(cards.size(), 4u);
    for (const OverlayCard& c : cards) {
        SCOPED_TRACE(c.title);
        CardLayout l = LayoutCard(c);
        EXPECT_FALSE(Overlap(l.title, l.badge));
        EXPECT_FALSE(Overlap(l.body, l.badge));
        EXPECT_FALSE(Overlap(l.body, l.title));
        EXPECT_TRUE(Inside(l.title, c.rect));
        EXPECT_TRUE(Inside(l.badge, c.rect));
        EXPECT_TRUE(Inside(l.body, c.rect)) << "the body below the card's edge";
        for (const OverlayButton& b : c.buttons) {
            EXPECT_FALSE(Overlap(l.title, b.rect)) << b.label << " covers the title";
            EXPECT_FALSE(Overlap(l.badge, b.rect)) << b.label << " under the countdown";
            EXPECT_FALSE(Overlap(l.body, b.rect)) << b.label << " over the body";
        }
    }
    // A badge of zero width would pass every check in the loop, so this one proves that a badge
    // was really laid out.
    EXPECT_GT(LayoutCard(cards[0]).badge.w, 0) << "the video counts down";
}

}  // namespace
}  // namespace velmora::soft
