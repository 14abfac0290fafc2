#pragma once
#include "board/BoardRules.h"  // CellEffects
#include "platform/core/Math.h"

namespace velmora {

// One cell of the board, decoded from its map code by GribManager::SetCell.
struct Cell {
    int CellType = 0;    // 1 plain; 2, 3, 4 a mission cell with 1, 2, 3 layers left
    Vec2 CellPosition;   // the cell's (x, y), whole numbers
    int CellEffect = 0;  // 0 none, 4 lock, 5 ice
};

}  // namespace velmora
