// How much of the draw list the software path keeps as one picture, and how often it remakes it.
#include "platform/soft/StillFront.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::soft {
namespace {

constexpr int kItems = 100, kW = 8, kH = 8;

// Which items look different in frame f (from the one before).
using Moves = std::function<bool(int item, int frame)>;

struct FrontRun {
    int remakes = 0;
    int remakesAfter = 0;  // in the last `tail` frames
    size_t start = 0;      // the kept front in the last frame
};

FrontRun Play(const Moves& moves, int frames, int tail) {
    StillFront front;
    std::vector<std::uint64_t> own(kItems);
    for (int i = 0; i < kItems; ++i) own[size_t(i)] = 1000u + std::uint64_t(i);
    FrontRun run;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < kItems; ++i)
            if (moves(i, f)) own[size_t(i)] = own[size_t(i)] * 31u + std::uint64_t(f);
        StillFront::Plan plan = front.Update(own, 7, kW, kH);
        if (plan.remake) {
            ++run.remakes;
            if (f >= frames - tail) ++run.remakesAfter;
        }
        run.start = plan.start;
    }
    return run;
}

// A beat: moving for `on` frames, then still for `off`, from frame `from` on.
Moves Beat(int item, int from, int on, int off) {
    return [=](int i, int f) { return i == item && f >= from && (f - from) % (on + off) < on; };
}

TEST(StillFront, KeepsWhatHoldsStillAndStopsRemakingOverWhatKeepsMoving) {
    struct Case {
        std::string what;
        Moves moves;
        int frames;
        int maxRemakesAtEnd;  // in the last 200 frames
        size_t minStart, maxStart;
    } cases[] = {
        {"a still screen: kept whole once", [](int, int) { return false; }, 400, 0, kItems, kItems},
        // A hint's wiggle: 9 frames of turning, 11 still, again and again; in front of it
        // the board, behind it more items. The front stops short of it for good.
        {"a wiggle at 20 frames a second", Beat(60, 300, 9, 11), 800, 0, 60, 60},
        {"the same wiggle at 60 frames a second", Beat(60, 300, 28, 32), 1200, 0, 60, 60},
        // Something behind the kept front moving does not touch it.
        {"the last item beating", Beat(kItems - 1, 300, 9, 11), 800, 0, kItems - 1, kItems - 1},
        // A cascade once after a long rest: the front is grown over the board again once it
        // has settled.
        {"one cascade, then rest", [](int i, int f) { return i >= 40 && f >= 300 && f < 330; }, 600,
         0, kItems, kItems},
        // A wiggle that stops: after it has held still a while the front covers it again.
        {"a wiggle that ends",
         [](int i, int f) { return i == 60 && f >= 300 && f < 500 && (f - 300) % 20 < 9; }, 900, 1,
         kItems, kItems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontRun run = Play(c.moves, c.frames, 200);
        EXPECT_LE(run.remakesAfter, c.maxRemakesAtEnd);
        EXPECT_GE(run.start, c.minStart);
        EXPECT_LE(run.start, c.maxStart);
    }
}

TEST(StillFront, AWiggleCostsAFewRemakesNotOneABeat) {
    // 40 beats of a wiggle at 60 frames a second, still for longer than a cascade's pauses.
    // Grown over the item whenever it held still that long, the front would be remade twice a
    // beat: shrunk when it moved, grown again when it stopped.
    FrontRun run = Play(Beat(60, 300, 28, 32), 300 + 40 * 60, 40 * 60);
    EXPECT_LE(run.remakesAfter, 4);
    EXPECT_GE(run.remakes, 2);  // kept at the start, and shrunk once the item first moved
}

}  // namespace
}  // namespace velmora::soft
