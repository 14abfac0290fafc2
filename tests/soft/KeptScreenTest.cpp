// Where a kept picture must be drawn again: every pixel whose stack of items differs between
// two frames lies inside the changed region, and an item that only changed places in the
// drawing order costs its own box, not the boxes of all it passed.
#include "platform/soft/KeptScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velmora::soft {
namespace {

using Items = std::vector<KeptScreen::Keyed>;
constexpr int kSide = 48;

bool Inside(const Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// The keys drawn over one pixel, bottom first: what decides its colour.
std::vector<std::uint64_t> Stack(const Items& items, int x, int y) {
    std::vector<std::uint64_t> s;
    for (const KeptScreen::Keyed& k : items)
        if (Inside(k.box, x, y)) s.push_back(k.key);
    return s;
}

// The pixels whose stacks differ and lie outside every rectangle of the region.
int Missed(const Items& before, const Items& now, const std::vector<Rect>& region) {
    int missed = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (Stack(before, x, y) == Stack(now, x, y)) continue;
            bool covered = false;
            for (const Rect& r : region) covered = covered || Inside(r, x, y);
            missed += covered ? 0 : 1;
        }
    return missed;
}

long Area(const std::vector<Rect>& region) {
    long a = 0;
    for (const Rect& r : region) a += long(r.w) * long(r.h);
    return a;
}

// Four items side by side (keys 1-4, boxes 8 x 8 at x = 0, 10, 20, 30) and one over all
// (key 9, a 4 x 4 box at x = 12 touching the second).
Items Row() {
    Items it;
    for (int i = 0; i < 4; ++i) it.push_back({std::uint64_t(i + 1), {10 * i, 0, 8, 8}});
    it.push_back({9, {12, 2, 4, 4}});
    return it;
}

TEST(KeptScreenTest, ChangedRegionCoversEveryChangedPixelAndNoMore) {
    struct Case {
        std::string what;
        Items now;
        long area;  // of the region
    };
    Items row = Row();
    auto moved = [&](size_t from, size_t to) {
        Items it = row;
        KeptScreen::Keyed k = it[from];
        it.erase(it.begin() + long(from));
        it.insert(it.begin() + long(to), k);
        return it;
    };
    Items removed = row;
    removed.erase(removed.begin() + 2);
    Items doubled = row;
    doubled.insert(doubled.begin() + 1, row[1]);  // the same item twice, as two sparks can be
    const std::vector<Case> cases = {
        {"nothing changed", row, 0},
        {"one removed", removed, 64},
        {"one added twice over itself", doubled, 64},
        // the over-all item drawn under the second now: only its box (or the second's) changes
        {"the top one moved down past one it touches", moved(4, 1), 16},
        // the first drawn last: it touches nothing, but its order is all that moved
        {"the bottom one moved to the top", moved(0, 4), 64},
    };
    for (const Case& c : cases) {
        const std::vector<Rect> region = KeptScreen::ChangedRegion(row, c.now);
        EXPECT_EQ(Missed(row, c.now, region), 0) << c.what;
        EXPECT_EQ(Area(region), c.area) << c.what;
    }
}

TEST(KeptScreenTest, ChangedRegionCoversRandomReorders) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
    for (int round = 0; round < 300; ++round) {
        Items before;
        const int n = 3 + pick(14);
        for (int i = 0; i < n; ++i) {
            // a few keys repeat, as identical items at one place do
            const std::uint64_t key = std::uint64_t(pick(n + 3));
            const int x = int(key * 7 % 40), y = int(key * 13 % 40);
            before.push_back({key, {x, y, 4 + int(key % 9), 4 + int(key % 7)}});
        }
        Items now = before;
        for (int edits = 1 + pick(3); edits > 0; --edits) {
            switch (pick(3)) {
                case 0:  // two trade places in the order
                    if (now.size() > 1) std::swap(now[size_t(pick(int(now.size())))], now.back());
                    break;
                case 1:  // one goes
                    if (!now.empty()) now.erase(now.begin() + pick(int(now.size())));
                    break;
                default: {  // one comes, somewhere in the order
                    const std::uint64_t key = std::uint64_t(100 + pick(5));
                    now.insert(now.begin() + pick(int(now.size()) + 1),
                               {key, {int(key * 3 % 40), int(key * 5 % 40), 6, 6}});
                }
            }
        }
        const std::vector<Rect> region = KeptScreen::ChangedRegion(before, now);
        ASSERT_EQ(Missed(before, now, region), 0) << "round " << round;
        // Merged regions never overlap: each is drawn once.
        for (size_t a = 0; a < region.size(); ++a)
            for (size_t b = a + 1; b < region.size(); ++b)
                ASSERT_FALSE(Overlaps(region[a], region[b])) << "round " << round;
    }
}

}  // namespace
}  // namespace velmora::soft
