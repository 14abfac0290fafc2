#include "platform/sdl/FramePacer.h"

#include <bit>

namespace velmora::sdl {

void FramePacer::Note(bool drawn, double changed, bool input) {
    ++frames_;
    const bool big = drawn && changed > kSmallChange;
    drawnBits_ = drawnBits_ << 1 | std::uint32_t(drawn);
    busyBits_ = busyBits_ << 1 | std::uint32_t(input || big);
    const std::uint32_t window = (1u << kWindow) - 1;
    if (slow_) {
        slow_ = !(input || big || (drawnBits_ & 3u) == 3u);
    } else {
        slow_ = std::popcount(drawnBits_ & window) <= kSlowDrawn && (busyBits_ & window) == 0 &&
                frames_ >= kWindow;
    }
    quiet_ = input || (drawn && changed > kCalmChange) ? 0 : quiet_ + 1;
    calm_ = quiet_ >= kCalmAfter;
    undrawn_ = slow_ && !drawn && !input ? undrawn_ + 1 : 0;
}

}  // namespace velmora::sdl
