#pragma once
#include <array>
#include <string>

#include "platform/core/Math.h"
#include "velmora-sim/BoardText.h"

namespace velmora::sim {

// The play scene's board as the simulator reads and writes it, through the scene's single
// instances (JewelSpawner::spawn, GribManager::cell). Every function does nothing (or
// returns an empty board) when no play scene is loaded.
namespace live {

bool HasBoard();

// The jewels now registered in the grids, in the text format's terms.
BoardLayout ReadJewels();

// CellType * 10 + CellEffect per cell, 0 for a hole; index y * 7 + x.
std::array<int, 63> ReadCellCodes();
// Nine lines of seven codes, top row first.
std::string FormatCellCodes(const std::array<int, 63>& codes);

// Replaces every jewel on the board (the cells stay) as if the board had been filled so.
void Layout(const BoardLayout& board);

// The world point at the centre of cell (x, y).
Vec2 CellWorld(int x, int y);

}  // namespace live
}  // namespace velmora::sim
