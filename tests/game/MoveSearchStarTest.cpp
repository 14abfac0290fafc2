#include <gtest/gtest.h>

#include "jewels/Supporter.h"
#include "support/PlayWorld.h"

namespace velmora {
namespace {

using test::PlayWorld;

// One move on the board: the jewel at (4, 2) steps up into (4, 3) and completes 1 1 1 in
// row 3. What stands in (4, 3) and what moves decides whether the swap test would take it.
std::string OneMoveInto(const char* target, const char* mover) {
    std::string rows[9] = {"0 2 0 2 0 2 0", "3 4 3 4 3 4 3", "0 2 0 2 0 2 0",
                           "3 4 3 4 3 4 3", "0 2 0 2 0 2 0", "3 4 1 1 X 4 3",
                           "0 2 0 2 Y 2 0", "3 4 3 4 3 4 3", "0 2 0 2 0 2 0"};
    std::string board;
    for (auto& r : rows) {
        if (auto at = r.find('X'); at != std::string::npos) r.replace(at, 1, target);
        if (auto at = r.find('Y'); at != std::string::npos) r.replace(at, 1, mover);
        board += r + "\n";
    }
    return board;
}

TEST(MoveSearchStar, CountsOnlySwapsTheSwapTestWouldTake) {
    struct Case {
        const char* name;
        const char* target;
        const char* mover;
        bool move;
    };
    const Case cases[] = {
        {"plain jewel into the star's cell", "S", "1", true},
        {"time jewel into the star's cell", "S", "1t", true},
        {"bomb into the star's cell", "S", "1b", false},
        {"row lightning into the star's cell", "S", "1h", false},
        {"column lightning into the star's cell", "S", "1v", false},
        {"bomb into a plain jewel's cell", "3", "1b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(OneMoveInto(c.target, c.mover));
        EXPECT_EQ(w.Support().isNoMoreMove(), c.move);
    }
}

}  // namespace
}  // namespace velmora
