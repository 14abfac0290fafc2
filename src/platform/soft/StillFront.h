#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::soft {

// The unchanged front of the draw list (the background, the board's squares and frame:
// whatever sorts below the first thing that moved), kept by the software path as one picture
// that is copied in instead of blending its items again. This class decides how much of the
// front to keep and when to remake it; the painter draws into its pixels.
class StillFront {
  public:
    struct Plan {
        size_t start = 0;     // the first item to draw over the kept picture (0: nothing kept)
        bool remake = false;  // draw the base and items [0, start) into Pixels() first
    };

    // `own`: this frame's items' hashes; `base`: what every item sits on (size, view, masks,
    // clear colour); ow x oh: the target's size.
    Plan Update(const std::vector<std::uint64_t>& own, std::uint64_t base, int ow, int oh);

    // What is kept no longer shows what its items look like now: it is not used again.
    void Forget() { len_ = 0; }

    std::uint32_t* Pixels() { return px_.data(); }
    const std::uint32_t* Pixels() const { return px_.data(); }
    int Width() const { return w_; }
    int Height() const { return h_; }

  private:
    std::vector<std::uint32_t> px_;
    int w_ = 0, h_ = 0;
    size_t len_ = 0;          // items kept
    std::uint64_t hash_ = 0;  // running hash of the list up to len_
    std::vector<std::uint64_t> running_, lastRunning_;
    size_t lastStable_ = 0;
    std::vector<size_t> recent_;  // the last frames' stable lengths, oldest first
    // An item that moved again soon after the front was grown over it (a hint's wiggle, a
    // marker's bounce: a pause, then the next beat) is restless: the front stops short of it
    // until it has held still for a good while, instead of being remade on every beat.
    std::uint64_t frames_ = 0, madeAt_ = 0;
    bool restless_ = false;
    size_t restlessAt_ = 0;  // the first restless item
    int restFrames_ = 0;     // frames in a row the items up to it held still
};

}  // namespace velmora::soft
