// The window loop's pace from what the last frames drew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/FramePacer.h"

namespace velmora::sdl {
namespace {

// One frame of a screen: drawn or not, how much of the view it changed, input before it.
struct Frame {
    bool drawn;
    double changed;
    bool input;
};

// `frames` frames of a repeating pattern, then the pace.
double PaceAfter(FramePacer& pacer, const std::vector<Frame>& pattern, int frames) {
    for (int i = 0; i < frames; ++i) {
        const Frame& f = pattern[size_t(i) % pattern.size()];
        pacer.Note(f.drawn, f.changed, f.input);
    }
    return pacer.Period();
}

TEST(FramePacer, EachKindOfScreenGetsItsPace) {
    const Frame still{false, 0, false}, tick{true, 0.002, false}, wiggle{true, 0.04, false},
        cascade{true, 0.2, false}, bar{true, 0.025, false}, tap{true, 0.04, true};
    std::vector<Frame> timeBar(24, still);  // a pixel every 0.4 s
    timeBar[0] = tick;
    std::vector<Frame> marker{wiggle, still, still};  // the map's marker, ~24 times a second
    std::vector<Frame> playing(36, wiggle);           // a swap every 0.6 s and its animation
    playing[0] = tap;
    struct Case {
        std::string what;
        std::vector<Frame> pattern;
        int frames;
        double pace;
    } cases[] = {
        {"a screen just come to rest", {still}, 40, FramePacer::kSlowFrame},
        {"a screen at rest for a while", {still}, 60, FramePacer::kStillFrame},
        {"board at rest before the hint: the time bar", timeBar, 200, FramePacer::kSlowFrame},
        {"the hint's wiggle, for two seconds", {wiggle}, 121, FramePacer::kCalmFrame},
        {"the hint's wiggle, just started", {wiggle}, 100, FramePacer::kFrame},
        {"the world map's marker", marker, 150, FramePacer::kCalmFrame},
        {"the loading bar's 120 frames", {bar}, 119, FramePacer::kFrame},
        {"a long cascade", {cascade}, 600, FramePacer::kFrame},
        {"playing: a swap every 0.6 s", playing, 600, FramePacer::kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        EXPECT_EQ(PaceAfter(pacer, c.pattern, c.frames), c.pace);
    }
}

TEST(FramePacer, InputOrABigChangeMakesACalmOrSlowLoopFastAtOnce) {
    for (Frame wake : {Frame{false, 0, true}, Frame{true, 0.5, false}}) {
        FramePacer calm;
        ASSERT_EQ(PaceAfter(calm, {{true, 0.04, false}}, 200), FramePacer::kCalmFrame);
        calm.Note(wake.drawn, wake.changed, wake.input);
        EXPECT_EQ(calm.Period(), FramePacer::kFrame);
        // and stays fast until the screen has been calm for a while again
        EXPECT_EQ(PaceAfter(calm, {{true, 0.04, false}}, 100), FramePacer::kFrame);

        FramePacer still;
        ASSERT_EQ(PaceAfter(still, {{false, 0, false}}, 200), FramePacer::kStillFrame);
        still.Note(wake.drawn, wake.changed, wake.input);
        EXPECT_EQ(still.Period(), FramePacer::kFrame);
    }
}

TEST(FramePacer, ABigChangeAloneOnASlowScreenKeepsItsPace) {
    const Frame still{false, 0, false}, step{true, 1.0, false}, small{true, 0.01, false},
        tap{false, 0, true};
    struct Case {
        std::string what;
        double before;             // the pace before the step
        std::vector<Frame> after;  // the frames after it
        double pace;               // the pace then
    } cases[] = {
        // A card's countdown or a new score over a still screen: drawn whole once, then
        // nothing.
        {"a still screen, then nothing", FramePacer::kStillFrame, {still}, FramePacer::kStillFrame},
        {"a slow screen, then nothing", FramePacer::kSlowFrame, {still}, FramePacer::kSlowFrame},
        {"and again a second later",
         FramePacer::kStillFrame,
         {still, still, still, still, step, still},
         FramePacer::kStillFrame},
        // Something starting to move: drawn again in the next frame.
        {"a panel sliding in", FramePacer::kStillFrame, {step}, FramePacer::kFrame},
        {"an animation starting small", FramePacer::kStillFrame, {small}, FramePacer::kFrame},
        {"a tap", FramePacer::kStillFrame, {tap}, FramePacer::kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        ASSERT_EQ(PaceAfter(pacer, {still}, c.before == FramePacer::kStillFrame ? 60 : 40),
                  c.before);
        pacer.Note(step.drawn, step.changed, step.input);
        EXPECT_EQ(pacer.Period(), FramePacer::kFrame);  // fast at once, to see what follows
        EXPECT_EQ(PaceAfter(pacer, c.after, int(c.after.size())), c.pace);
    }
}

TEST(FramePacer, SomethingStartingToMoveEndsTheSlowLoop) {
    FramePacer pacer;
    ASSERT_EQ(PaceAfter(pacer, {{false, 0, false}}, 130), FramePacer::kStillFrame);
    pacer.Note(true, 0.01, false);
    EXPECT_TRUE(pacer.Slow());  // one small step: the time bar
    EXPECT_EQ(pacer.Period(), FramePacer::kSlowFrame);
    pacer.Note(true, 0.01, false);
    EXPECT_FALSE(pacer.Slow());  // two in a row: an animation
    EXPECT_TRUE(pacer.Calm());   // still nothing big and no input: the calm pace holds
}

}  // namespace
}  // namespace velmora::sdl
