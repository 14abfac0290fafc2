#include "platform/sdl/FramePacer.h"

#include <bit>

namespace velmora::sdl {

void FramePacer::Note(bool drawn, double changed, bool input) {
    ++frames_;
    const bool big = drawn && changed > kSmallChange;
    drawnBits_ = drawnBits_ << 1 | std::uint32_t(drawn);
    busyBits_ = busyBits_ << 1 | std::uint32_t(input || big);
    const std::uint32_t window = (1u << kWindow) - 1;
    if (lone_) {
        lone_ = false;
        if (!drawn && !input) {
            // Nothing followed the step: it was a lone one, and the slow pace goes on.
            slow_ = true;
            undrawn_ = loneUndrawn_;
            calm_ = ++quiet_ >= kCalmAfter;
            return;
        }
    }
    if (slow_) {
        const bool wake = input || big || (drawnBits_ & 3u) == 3u;
        if (wake && !input && (drawnBits_ & 3u) == 1u) {
            lone_ = true;  // a big step alone, so far: the next frame tells
            loneUndrawn_ = undrawn_;
        }
        slow_ = !wake;
    } else {
        slow_ = std::popcount(drawnBits_ & window) <= kSlowDrawn && (busyBits_ & window) == 0 &&
                frames_ >= kWindow;
    }
    quiet_ = input || (drawn && changed > kCalmChange) ? 0 : quiet_ + 1;
    calm_ = quiet_ >= kCalmAfter;
    undrawn_ = slow_ && !drawn && !input ? undrawn_ + 1 : 0;
}

}  // namespace velmora::sdl
