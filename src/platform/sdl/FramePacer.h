#pragma once
#include <cstdint>

namespace velmora::sdl {

// How long the window's loop waits for the next frame, from what the last frames drew.
//  - Fast, 60 frames a second, while anything moves or input comes.
//  - Slow, ten a second, when the screen is still or nearly so: over the last kWindow frames
//    at most kSlowDrawn were drawn, each changing at most kSmallChange of the view, and no
//    input came (a level's board at rest still moves its time bar a pixel every 0.4 s and its
//    clock once a second; at ten frames a second their steps of a pixel and a second do not
//    show). It goes fast again at once on input, a bigger change, or two drawn frames in a row;
//    after a bigger change alone (a card's countdown, a score text: the next frame draws
//    nothing and no input came) it is slow again at once, at the pace it had.
//  - Still, five a second, once a slow loop has drawn nothing for kStillAfter frames (two
//    seconds): a home screen or a panel at rest. Its frames stay under the longest step the
//    game takes at once (0.25 s), so no game time is lost; input still wakes it at once.
//  - Calm, twenty a second, when for kCalmAfter frames no input came and no frame changed
//    more than kCalmChange of the view: only something small keeps moving on its own, like the
//    hint's wiggle on a board at rest or the world map's marker, and those read as well at a
//    third of the rate. Any input or a bigger change makes the loop fast again. Two seconds is
//    longer than the loading bar's run alone and than any swap's cascade after the swap's tap.
class FramePacer {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kSlowFrame = 0.1;
    static constexpr double kCalmFrame = 1.0 / 20.0;
    static constexpr double kStillFrame = 0.2;
    static constexpr int kStillAfter = 20;
    static constexpr int kWindow = 30;
    static constexpr int kSlowDrawn = 3;
    static constexpr double kSmallChange = 0.03;
    static constexpr int kCalmAfter = 120;
    static constexpr double kCalmChange = 0.10;

    // One frame: whether it was drawn, the part of the view it changed (0-1), whether input
    // came before it.
    void Note(bool drawn, double changed, bool input);
    double Period() const {
        return slow_   ? (undrawn_ >= kStillAfter ? kStillFrame : kSlowFrame)
               : calm_ ? kCalmFrame
                       : kFrame;
    }
    bool Slow() const { return slow_; }
    bool Calm() const { return calm_ && !slow_; }

  private:
    std::uint32_t drawnBits_ = 0, busyBits_ = 0;  // the last frames, newest in bit 0
    std::int64_t frames_ = 0;
    int quiet_ = 0;    // frames since input or a change above kCalmChange
    int undrawn_ = 0;  // slow frames in a row with nothing drawn
    bool slow_ = false;
    bool calm_ = false;
    bool lone_ = false;    // the last frame woke a slow loop with a big change alone
    int loneUndrawn_ = 0;  // undrawn_ before it
};

}  // namespace velmora::sdl
