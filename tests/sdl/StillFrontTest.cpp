// The kept front of the draw list: kept once it holds, cut short at once when an item in it
// changes, and grown only once a longer front has held for a while.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/soft/StillFront.h"

namespace velmora {
namespace {

TEST(StillFront, ALongerFrontIsKeptOnlyOnceItHasHeldAWhile) {
    soft::StillFront front;
    std::vector<std::uint64_t> own(40);
    for (size_t i = 0; i < own.size(); ++i) own[i] = 1000 + i;
    const std::uint64_t base = 7;
    int remakes = 0;
    // Items 20..39 (a cascade's jewels) move one after another, each coming to rest while the
    // next moves; items 0..19 (the board) hold still.
    for (int frame = 0; frame < 90; ++frame) {
        own[size_t(20 + frame % 20)] += 1;
        soft::StillFront::Plan plan = front.Update(own, base, 8, 8);
        remakes += plan.remake;
        if (frame >= 21) {  // once the first item that moves has moved
            EXPECT_EQ(plan.start, 20u) << "frame " << frame << ": a front with moving items kept";
        }
    }
    // Each remake draws the whole screen: once for the first front, once to cut it short.
    EXPECT_LE(remakes, 2);
    // The cascade is over: the whole list is kept once it has held, and then stays.
    int grownAt = -1;
    for (int frame = 0; frame < 60; ++frame) {
        soft::StillFront::Plan plan = front.Update(own, base, 8, 8);
        if (plan.remake) {
            EXPECT_EQ(grownAt, -1) << "remade again at frame " << frame;
            EXPECT_EQ(plan.start, 40u);
            grownAt = frame;
        }
        if (grownAt >= 0) {
            EXPECT_EQ(plan.start, 40u) << "frame " << frame;
        }
    }
    EXPECT_GE(grownAt, 0) << "the still list was never kept whole";
}

TEST(StillFront, AChangeInTheKeptFrontCutsItShort) {
    soft::StillFront front;
    std::vector<std::uint64_t> own{1, 2, 3, 4, 5, 6, 7, 8};
    soft::StillFront::Plan plan;
    for (int frame = 0; frame < 40; ++frame) plan = front.Update(own, 1, 4, 4);
    ASSERT_EQ(plan.start, 8u);
    own[5] = 99;  // the sixth item changes, and then holds
    plan = front.Update(own, 1, 4, 4);
    EXPECT_EQ(plan.start, 5u);  // the kept front no longer shows it, and a shorter one is kept
    EXPECT_TRUE(plan.remake);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(front.Update(own, 1, 4, 4).remake);
    // A new size: the kept picture does not fit, so it is not used unless drawn anew.
    plan = front.Update(own, 1, 5, 4);
    EXPECT_TRUE(plan.start == 0 || plan.remake);
}

}  // namespace
}  // namespace velmora
