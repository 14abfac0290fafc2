#include "platform/soft/KeptScreen.h"

#include <algorithm>

namespace velmora::soft {

namespace {
// Changed regions are merged down to this many rectangles before they are redrawn.
constexpr size_t kMaxDirtyRects = 12;
}  // namespace

std::vector<Rect> KeptScreen::ChangedRegion(const std::vector<Keyed>& before,
                                            const std::vector<Keyed>& now) {
    // Items that are in one frame and not the other (by key, which holds what an item shows,
    // where, and what it sits on) mark where the two frames can differ.
    std::vector<Keyed> a = before, b = now;
    auto byKey = [](const Keyed& x, const Keyed& y) { return x.key < y.key; };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    std::vector<Rect> dirty;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].key < b[j].key)) {
            if (a[i].box.w > 0) dirty.push_back(a[i].box);
            ++i;
        } else if (i == a.size() || b[j].key < a[i].key) {
            if (b[j].box.w > 0) dirty.push_back(b[j].box);
            ++j;
        } else {
            ++i, ++j;
        }
    }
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
