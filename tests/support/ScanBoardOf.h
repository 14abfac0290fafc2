#pragma once
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/Supporter.h"
#include "support/MoveScanReference.h"
#include "support/PlayWorld.h"

namespace velmora::test {

// The board as the play scene holds it, for MoveScanReference.
inline ScanBoard ScanBoardOf(const PlayWorld& w) {
    ScanBoard s{};
    for (int x = 0; x < BoardSize::W; ++x)
        for (int y = 0; y < BoardSize::H; ++y) {
            ScanCell& c = s[std::size_t(x * BoardSize::H + y)];
            if (const CellObj* cell = w.CellAt(x, y)) {
                c.cell = true;
                c.effect = cell->cell.CellEffect;
            }
            if (const JewelObj* j = w.JewelAt(x, y)) {
                c.jewel = true;
                c.type = j->jewel.JewelType;
                c.power = j->jewel.JewelPower;
            }
        }
    return s;
}

// Expects the play scene's move search to find what the cell walk finds on its board: the
// same answer and the same pair.
inline void ExpectSearchAsTheCellWalk(const PlayWorld& w) {
    const ScanFound want = MoveScanReference(ScanBoardOf(w)).Search();
    Supporter& sp = w.Support();
    ASSERT_EQ(sp.isNoMoreMove(), want.move);
    EXPECT_EQ(sp.isNomove, !want.move);
    constexpr int kH = BoardSize::H;
    if (want.from >= 0) {
        EXPECT_EQ(sp.AvaiableMove[0], Vec2(float(want.from / kH), float(want.from % kH)));
        EXPECT_EQ(sp.AvaiableMove[1], Vec2(float(want.to / kH), float(want.to % kH)));
        EXPECT_EQ(sp.AvaiableObj[0].get(), w.JewelAt(want.from / kH, want.from % kH));
        EXPECT_EQ(sp.AvaiableObj[1].get(), w.JewelAt(want.to / kH, want.to % kH));
    } else {
        EXPECT_EQ(sp.AvaiableObj[0].get(), nullptr);
        EXPECT_EQ(sp.AvaiableObj[1].get(), nullptr);
    }
}

}  // namespace velmora::test
