#pragma once
#include "board/BoardGrid.h"

namespace velmora {

// The jewels on the board as the board sees them: it fills the board with them, opens them
// to the touch and lets a freed one look for its line. JewelSpawner (jewels/) is the one;
// it sits above the board, so the board reaches it through this.
class BoardJewels {
  public:
    static inline BoardJewels* current = nullptr;  // the awake JewelSpawner, or none

    virtual ~BoardJewels() = default;

    virtual void JewelMapCreate(const BoardGrid<int>& Map) = 0;
    virtual void EnableAllJewel() = 0;
    // The jewel on the cell, if there is one, checks for a line it now stands in.
    virtual void RuleCheckerAt(int x, int y) = 0;
};

}  // namespace velmora
