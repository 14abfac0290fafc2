#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "Board.h"

namespace levelgen {

// The arrangements mission cells and covers are laid out in. Each ranks the cells; a level
// takes the best-ranked cells, in mirror pairs, so its layout reads as a figure.
enum class Pattern {
    kBottom,
    kTop,
    kCenter,
    kBorder,
    kDiagonals,
    kChecker,
    kColumns,
    kBands,
    kCross,
    kRing,
    kCorners,
};

std::string_view PatternName(Pattern pattern);

// Designs the arcade levels in order. Each level draws from its own random streams, and
// what it takes from the levels before it is only which outlines (last four) and patterns
// (last two) they used, so that neighbours differ; never their counts: retuning one
// level's difficulty changes that level alone.
class Designer {
  public:
    Board Design(int level);

    // What the last designed level was made of, for the summary table.
    std::string_view LastShape() const { return lastShape_; }
    Pattern LastPattern() const { return lastPattern_; }

  private:
    // The outline for the level; `drawn` is the one the draw gave, before any pin.
    Board PickShape(int level, int& budget, Board& drawn);
    Pattern PickPattern(int level, const Board& board) const;

    std::deque<std::string_view> recentShapes_;  // as drawn, before any pin
    std::string_view lastShape_;
    Pattern lastPattern_ = Pattern::kBottom;
    std::deque<Pattern> recentPatterns_;
};

std::vector<Board> DesignArcadeLevels();

// The classic board: every position a plain cell.
Board ClassicBoard();

}  // namespace levelgen
