#include "platform/soft/StillFront.h"

#include <algorithm>

namespace velmora::soft {

namespace {
// The front of the list is kept as one picture once this many items in a row held still.
constexpr size_t kMinCachedItems = 2;
constexpr size_t kGrowStep = 16;
// A longer front is kept only once it has held this many frames: mid-cascade, jewels come to
// rest one after another and start again, and each remake draws the whole screen.
constexpr size_t kGrowFrames = 30;
// A front broken within this many frames of being made was grown over something restless;
// the front is grown over it again only after it has held still this long.
constexpr std::uint64_t kShortLived = 120;
constexpr int kRestHold = 60;
}  // namespace

StillFront::Plan StillFront::Update(const std::vector<std::uint64_t>& own, std::uint64_t base,
                                    int ow, int oh) {
    size_t n = own.size();
    running_.assign(1, base);
    std::uint64_t h = base;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ own[i]) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
        running_.push_back(h);
    }
    bool fits = w_ == ow && h_ == oh && !px_.empty();
    bool valid = fits && len_ > 0 && len_ <= n && running_[len_] == hash_;
    size_t stable = 0;
    while (stable < n && stable + 1 < lastRunning_.size() &&
           running_[stable + 1] == lastRunning_[stable + 1])
        ++stable;
    ++frames_;
    if (!fits) restless_ = false;
    if (fits && len_ > 0 && !valid) {  // something kept in the front changed
        len_ = 0;
        if (frames_ - madeAt_ < kShortLived) {
            restlessAt_ = restless_ ? std::min(restlessAt_, stable) : stable;
            restless_ = true;
            restFrames_ = 0;
        }
    } else if (restless_) {
        restFrames_ = stable > restlessAt_ ? restFrames_ + 1 : 0;
        if (restFrames_ >= kRestHold) restless_ = false;
    }
    Plan plan{valid ? len_ : 0, false};
    // Remaking the kept front draws all of it, so it is remade only for a front that has
    // held for three frames, and grown only by a good step (jewels settling column after
    // column would otherwise remake it every frame).
    size_t held = std::min(stable, lastStable_);
    lastStable_ = stable;
    // What held for the last kGrowFrames frames (fewer at first) outlasts a cascade.
    recent_.push_back(stable);
    if (recent_.size() > kGrowFrames) recent_.erase(recent_.begin());
    size_t heldLong = *std::min_element(recent_.begin(), recent_.end());
    if (!valid && heldLong >= kMinCachedItems) held = heldLong;
    if (restless_) {
        held = std::min(held, restlessAt_);
        heldLong = std::min(heldLong, restlessAt_);
    }
    if ((!valid && held >= kMinCachedItems) || (valid && heldLong >= len_ + kGrowStep)) {
        // Keep (again, or more of) the front that held still.
        if (!fits) {
            px_.assign(size_t(ow) * size_t(oh), 0);
            w_ = ow, h_ = oh;
        }
        len_ = held;
        hash_ = running_[held];
        madeAt_ = frames_;
        plan = {held, true};
    }
    lastRunning_.swap(running_);
    return plan;
}

}  // namespace velmora::soft
