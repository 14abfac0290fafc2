#pragma once
#include <cstdint>
#include <string>

namespace velmora::sim {

class Simulator;

// A player made of code. It plays real games through the simulator's input path: it waits
// until the board is still, thinks for a moment, and drags one jewel onto a neighbour.
struct BotOptions {
    enum class Kind { Greedy, Random };
    Kind kind = Kind::Greedy;
    std::uint64_t seed = 1;  // the bot's own choices (ties, think time); the game has its own
    double pause = 0.6;      // mean think time before a move, seconds of game time
    // An impatient player moves as soon as the board takes touches, with jewels still
    // falling and sliding, and makes half of its swaps as two taps (select, then the
    // neighbour) a moment apart, so a selection can outlive a fall.
    bool impatient = false;
};

struct GameResult {
    int level = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    double timeUsed = 0;   // game seconds from the board opening to the win or the loss
    double clockLeft = 0;  // seconds left on the level clock when the win stopped it
    int moves = 0;         // swaps the bot made, refused ones included
    int refused = 0;       // swaps the game refused (the bot's weighing was wrong)
    int reshuffles = 0;
    // The fill found no board with a move, so the game passed the level unplayed (and went
    // on to the next one): never a win.
    bool unplayable = false;
    std::int64_t frames = 0;  // frames the whole game took, win sequence included
};

// Plays arcade level `level` to its end (the win panel, or the loss) on a level the
// simulator has just started. Panels that open on their own (help, rate) are closed; the
// revive offer is declined, so a game lasts one clock.
GameResult PlayArcade(Simulator& sim, int level, const BotOptions& options);

// One line per game:
// "level 7 game 3 won 1 stars 2 score 64210 time 98.4 moves 61 reshuffles 0 refused 0".
std::string FormatResult(const GameResult& r, int game);

}  // namespace velmora::sim
