#pragma once

#include <cstdint>

#include "Board.h"

namespace levelgen {

// A rough, fast stand-in for the game used only to tune the difficulty curve: a greedy
// player that takes the swap scoring best right now, three-in-a-row removal with cascades,
// gravity through holes, locks that hold, ice and locks broken by neighbouring removals,
// and the bonus strike of every four- and five-in-a-row. Special jewels' blasts, the energy
// bar and time jewels are left out, so it errs on the hard side. It is not the game.
struct Estimate {
    int runs = 0;
    int wins = 0;
    double meanSecondsOfWins = 0;
};

Estimate EstimateLevel(const Board& board, int runs, std::uint64_t seed);

// `levelgen --estimate FROM TO RUNS`: prints one line per level and the ranges' win rates.
int PrintEstimates(int from, int to, int runs);

}  // namespace levelgen
