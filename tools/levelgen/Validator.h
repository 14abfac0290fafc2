#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"

namespace levelgen {

// The strict form our files are written in: nine lines of seven comma-separated codes,
// decimal digits only, LF line ends and a final LF. (The game reads a looser form; the
// tool holds its own output to the exact one so that diffs stay clean.)
std::optional<Board> ParseMapText(std::string_view text, std::string& error);

// An outline is a bare shape from the library: the board rules without the mission ones.
enum class BoardKind { kArcade, kClassic, kOutline };

// The runs of three cells across or down whose jewels are all free (no ice, no lock): the
// only places a line can form. Below kMinFreeRuns the game's fill often finds no board
// with a move in its 31 tries, and the level would be passed without being played.
int FreeRuns(const Board& board);
constexpr int kMinFreeRuns = 12;

// Every rule a shipped board must keep; returns one line per broken rule, empty when the
// board is sound.
std::vector<std::string> CheckBoardRules(const Board& board, BoardKind kind);

// Checks Maps/1 ... Maps/500 and Maps/classic under `dir`; each problem names its file.
std::vector<std::string> ValidateMapDirectory(const std::filesystem::path& dir);

}  // namespace levelgen
