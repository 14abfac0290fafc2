// Every level file we ship parses, carries a mission (arcade) and fills with a playable board.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Supporter.h"
#include "platform/core/TextResources.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "support/PlayWorld.h"
#include "support/ScanBoardOf.h"

namespace velmora::test {
namespace {

// Builds the level from its shipped file and checks the board it got.
void CheckLevel(const std::string& name, bool arcade, int level) {
    // Names the map in each failure, since one test runs through hundreds of them.
    SCOPED_TRACE("Maps/" + name);
    auto text = TextResources::Load("Maps/" + name);
    ASSERT_TRUE(text) << "missing";
    auto grid = GribManager::ParseMap(*text, "Maps/" + name);
    ASSERT_TRUE(grid);
    // The number depends on the level alone, 18 for level 1, so a failing level gets the same one
    // on the next run.
    PlayWorld w(std::uint64_t(level) + 17);
    // Mode and record are static and must be set before the play scene loads.
    PLayerInfo::MODE = arcade ? 1 : 0;
    PLayerInfo::MapPlayer = PlayWorld::DefaultRecord(level);
    w.LoadScene("PlayScene");
    w.Advance(1.1f);
    EXPECT_LE(GribManager::iCountReCreate, 30);
    EXPECT_TRUE(w.Support().isNoMoreMove());
    ExpectSearchAsTheCellWalk(w);
    if (arcade) {
        EXPECT_GT(w.Game().CellNotEmpty, 0);
    }
    int cells = 0;
    for (int x = 0; x < 7; ++x) {
        const int lock = JewelSpawner::TopmostLock(x);
        for (int y = 0; y < 9; ++y) {
            if ((*grid)(x, y) >= 1) ++cells;
            // Rows above the column's topmost lock stay empty: with a lock value of 3, rows 0 to 2
            // hold no jewel and rows 3 to 8 hold one wherever the map has a cell.
            const bool filled = (*grid)(x, y) >= 1 && y >= lock;
            EXPECT_EQ(w.JewelAt(x, y) != nullptr, filled) << x << "," << y;
        }
    }
    // At least 35 of the 63 squares must be cells, counted from the map whether or not a jewel
    // fills them.
    EXPECT_GE(cells, 35);
}

TEST(ShippedMaps, ClassicIsAFullBoardOfPlainCells) {
    auto text = TextResources::Load("Maps/classic");
    ASSERT_TRUE(text);
    auto grid = GribManager::ParseMap(*text, "Maps/classic");
    ASSERT_TRUE(grid);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ((*grid)(x, y), 1);
    CheckLevel("classic", false, 1);
}

TEST(ShippedMaps, EveryArcadeLevelParsesAndFills) {
    for (int level = 1; level <= 500; ++level) CheckLevel(std::to_string(level), true, level);
}

}  // namespace
}  // namespace velmora::test
