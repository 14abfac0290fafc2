#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/BoardRules.h"

namespace velmora::sim {

// A plain copy of the board that the bot weighs its swaps on: no objects, no handles, so a
// whole board's worth of candidate swaps costs microseconds. Index i = y * 7 + x.
struct BoardModel {
    static constexpr int W = BoardSize::W, H = BoardSize::H, N = W * H;
    static constexpr int kNoJewel = -1;
    static constexpr int kMagic = JewelKinds::MAGIC;
    static constexpr int kStar = JewelKinds::STAR;

    std::array<int, N> type;      // kNoJewel, a colour 0-6, kMagic or kStar
    std::array<int, N> power;     // the game's Power value, 0 plain
    std::array<bool, N> cell;     // a cell exists (not a hole)
    std::array<int, N> cellType;  // 1 plain, 2-4 one to three mission layers left
    std::array<int, N> effect;    // 0 none, 4 lock, 5 ice
    bool arcade = true;

    BoardModel();
    static constexpr int Index(int x, int y) { return y * W + x; }
    static constexpr bool Inside(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H; }
    int LowestCell(int x) const;  // the lowest row of column x that has a cell; 0 without
    int Star() const;             // the star's index, or -1
    int MissionsLeft() const;     // layers still to peel
};

// The play scene's board now (an empty model without a play scene).
BoardModel ReadBoardModel();

// One swap the finger can make: drag the jewel at `from` onto its neighbour `to`.
struct Swap {
    int from = 0, to = 0;  // model indices
};

// What a swap is expected to bring right now, before any cascade.
struct SwapGain {
    bool accepted = false;  // the game takes the swap (it forms a line or fires specials)
    bool wins = false;      // the star reaches the lowest cell of its column
    double layers = 0;      // mission layers peeled
    double covers = 0;      // locks and ice broken
    double strikes = 0;     // bonus strikes from the specials the swap makes
    double starDrop = 0;    // rows the star comes down
    double removed = 0;     // jewels removed
    double specials = 0;    // special jewels made
    double Score() const;   // the weighing: missions first, then the star, then points
};

// Every swap between two uncovered neighbouring jewels, left-right and up-down once each,
// dragged from the lower or left jewel.
std::vector<Swap> CandidateSwaps(const BoardModel& b);
// Both directions of every candidate: the jewel that is dragged decides where a special
// lands and which side of a special pair acts.
std::vector<Swap> CandidateDrags(const BoardModel& b);

// The swap test and an estimate of its first wave of removals, specials included.
SwapGain Weigh(const BoardModel& b, Swap s);

}  // namespace velmora::sim
