#include "platform/soft/KeptScreen.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velmora::soft {

namespace {
// Changed regions are merged down to this many rectangles before they are redrawn.
constexpr size_t kMaxDirtyRects = 12;
}  // namespace

std::vector<Rect> KeptScreen::ChangedRegion(const std::vector<Keyed>& before,
                                            const std::vector<Keyed>& now) {
    // Items that are in one frame and not the other (by key, which holds what an item shows
    // and where) mark where the two frames can differ. The k-th copy of a key in one frame
    // pairs with the k-th in the other.
    auto order = [](const std::vector<Keyed>& items) {
        // by key, and copies of one key in drawing order
        std::vector<std::pair<std::uint64_t, std::uint32_t>> byKey(items.size());
        for (size_t i = 0; i < items.size(); ++i) byKey[i] = {items[i].key, std::uint32_t(i)};
        std::sort(byKey.begin(), byKey.end());
        std::vector<std::uint32_t> at(items.size());
        for (size_t i = 0; i < at.size(); ++i) at[i] = byKey[i].second;
        return at;
    };
    const std::vector<std::uint32_t> a = order(before), b = order(now);
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::vector<std::uint32_t> was(now.size(), kNone);  // each item's place in `before`
    std::vector<Rect> dirty;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && before[a[i]].key < now[b[j]].key)) {
            if (before[a[i]].box.w > 0) dirty.push_back(before[a[i]].box);
            ++i;
        } else if (i == a.size() || now[b[j]].key < before[a[i]].key) {
            if (now[b[j]].box.w > 0) dirty.push_back(now[b[j]].box);
            ++j;
        } else {
            was[b[j]] = a[i];
            ++i, ++j;
        }
    }
    // An item kept but drawn in another order among the kept ones changes the pixels it shares
    // with those it passed. The longest run of kept items still in their old order stays; every
    // other kept item is redrawn over its box, which holds every pixel it shares with another.
    std::vector<std::uint32_t> tails, tailAt, prev(now.size(), kNone);
    for (std::uint32_t k = 0; k < now.size(); ++k) {
        if (was[k] == kNone) continue;
        size_t len = size_t(std::lower_bound(tails.begin(), tails.end(), was[k]) - tails.begin());
        if (len == tails.size()) {
            tails.push_back(was[k]);
            tailAt.push_back(k);
        } else {
            tails[len] = was[k];
            tailAt[len] = k;
        }
        if (len > 0) prev[k] = tailAt[len - 1];
    }
    std::vector<bool> inOrder(now.size(), false);
    for (std::uint32_t k = tailAt.empty() ? kNone : tailAt.back(); k != kNone; k = prev[k])
        inOrder[k] = true;
    for (size_t k = 0; k < now.size(); ++k)
        if (was[k] != kNone && !inOrder[k] && now[k].box.w > 0) dirty.push_back(now[k].box);
    // Each region is drawn once, so nothing is blended twice: overlapping ones become one;
    // and a few rectangles are cheaper to redraw than many small ones.
    auto area = [](const Rect& r) { return long(r.w) * long(r.h); };
    auto mergeOverlaps = [&] {
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t x = 0; x < dirty.size(); ++x)
                for (size_t y = x + 1; y < dirty.size();) {
                    if (Overlaps(dirty[x], dirty[y])) {
                        dirty[x] = Union(dirty[x], dirty[y]);
                        dirty[y] = dirty.back();
                        dirty.pop_back();
                        merged = true;
                    } else {
                        ++y;
                    }
                }
        }
    };
    mergeOverlaps();
    if (dirty.size() > kMaxDirtyRects) {
        while (dirty.size() > kMaxDirtyRects) {
            size_t bi = 0, bj = 1;
            long best = 0;
            bool found = false;
            for (size_t x = 0; x < dirty.size(); ++x)
                for (size_t y = x + 1; y < dirty.size(); ++y) {
                    const Rect u = Union(dirty[x], dirty[y]);
                    long grow = area(u) - area(dirty[x]) - area(dirty[y]);
                    if (!found || grow < best) best = grow, bi = x, bj = y, found = true;
                }
            dirty[bi] = Union(dirty[bi], dirty[bj]);
            dirty.erase(dirty.begin() + long(bj));
        }
        mergeOverlaps();
    }
    return dirty;
}

}  // namespace velmora::soft
