/*
 * Plays a level many times on a simplified board to measure how often, and how fast, it is won.
 * For each run EstimateLevel decodes the board into a fresh Sim and calls Play, which makes the
 * best-scored swap, then clears lines and settles the board, until the star reaches the bottom of
 * its column or the clock runs out. Removals wear down layered cells, and wearing down the last
 * one makes the star due. The grids are indexed [x][y], with y growing upwards. Each run draws
 * from a single random stream, so adding, dropping or reordering draws changes the results.
 */
#include "Estimator.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Curve.h"
#include "Designer.h"
#include "Rng.h"

namespace levelgen {
namespace {

// Colours are 0 to 5. An empty cell is negative and the star lies above the colours, so "jewel >=
// 0" accepts the star as something to swap, while the colour range check keeps it out of lines.
constexpr int kNone = -1;
constexpr int kStar = 99;
constexpr int kColours = 6;
constexpr double kClock = 270.0;
// Seconds the game spends on one swap (slide, removal step, refill countdown, fall) and on
// each further cascade wave; measured from the game's own timings, rounded up.
constexpr double kSecondsPerSwap = 1.6;
constexpr double kSecondsPerCascade = 1.0;
constexpr double kSecondsPerShuffle = 1.5;

// The state of one playthrough. Effects and layers belong to the cell and stay put when jewels
// fall; only `jewel` entries move.
struct Sim {
    bool cell[kWidth][kHeight] = {};
    int type[kWidth][kHeight] = {};
    int effect[kWidth][kHeight] = {};
    int jewel[kWidth][kHeight] = {};
    // Cells whose type is still 2 or more. EstimateLevel sets the starting count and Peel lowers
    // it.
    int notEmpty = 0;
    bool starDue = false, starOut = false, won = false;
    int starX = 0, starY = 0;
    double time = 0;
    Rng rng{1};

    // Checks the bounds before reading the grid, so callers may pass neighbours that lie off the
    // board.
    bool Free(int x, int y) const {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight && cell[x][y];
    }
    // A jewel that can be part of a line: a colour on an uncovered cell. Covered jewels and the
    // star end a run.
    bool Plain(int x, int y) const {
        return Free(x, y) && effect[x][y] == 0 && jewel[x][y] >= 0 && jewel[x][y] < kColours;
    }

    // The highest lock in the column, or -1 if it has none. Nothing above a lock can fall past it,
    // so refilling from this value plus one starts at the bottom in a column without locks.
    int TopLock(int x) const {
        int b = -1;
        for (int y = 0; y < kHeight; ++y)
            if (cell[x][y] && effect[x][y] == 4) b = y;
        return b;
    }

    int LowestCell(int x) const {
        for (int y = 0; y < kHeight; ++y)
            if (cell[x][y]) return y;
        return 0;
    }

    // Redraws while the colour would complete three in a row to the left or below. These are the
    // only sides to check because Fill goes up in x and y, so the other neighbours are not dealt
    // yet. The tries are capped, and the last colour is kept whatever it is.
    int Draw(int x, int y) {
        int c = 0;
        for (int i = 0; i < 101; ++i) {
            c = rng.Below(kColours);
            const bool left = x >= 2 && Free(x - 1, y) && Free(x - 2, y) && jewel[x - 1][y] == c &&
                              jewel[x - 2][y] == c;
            const bool down = y >= 2 && Free(x, y - 1) && Free(x, y - 2) && jewel[x][y - 1] == c &&
                              jewel[x][y - 2] == c;
            if (!left && !down) break;
        }
        return c;
    }

    // Deals new jewels from the top lock upwards and leaves the cells beneath it empty, as no
    // jewel could have fallen there. With `keepStar` the star stays where it is, so starX and
    // starY remain true.
    void Fill(bool keepStar) {
        for (int x = 0; x < kWidth; ++x) {
            const int b = std::max(0, TopLock(x));
            for (int y = 0; y < kHeight; ++y) {
                if (keepStar && jewel[x][y] == kStar) continue;
                jewel[x][y] = kNone;
                if (cell[x][y] && y >= b) jewel[x][y] = Draw(x, y);
            }
        }
    }

    // Length of the same-colour run through (x, y) along (dx, dy) if jewel `c` stood there.
    int Run(int x, int y, int dx, int dy, int c) const {
        int n = 1;
        for (int k = 1; Plain(x + k * dx, y + k * dy) && jewel[x + k * dx][y + k * dy] == c; ++k)
            ++n;
        for (int k = 1; Plain(x - k * dx, y - k * dy) && jewel[x - k * dx][y - k * dy] == c; ++k)
            ++n;
        return n;
    }

    bool LineAt(int x, int y) const {
        const int c = jewel[x][y];
        if (c < 0 || c >= kColours) return false;
        return Run(x, y, 1, 0, c) >= 3 || Run(x, y, 0, 1, c) >= 3;
    }

    struct Swap {
        int x1, y1, x2, y2;
        int score;
    };

    // What a swap would clear at once, weighed the way a greedy player weighs it.
    int ScoreSwap(int x1, int y1, int x2, int y2) {
        // The swap is made on the real grid so that LineAt and Run see its result, and is undone
        // before returning. The score stays -1 when no line forms, which Moves takes as an illegal
        // swap.
        std::swap(jewel[x1][y1], jewel[x2][y2]);
        int score = -1;
        const bool ok = (jewel[x1][y1] != kStar && LineAt(x1, y1)) ||
                        (jewel[x2][y2] != kStar && LineAt(x2, y2));
        if (ok) {
            // A small random start varies the choice between swaps of nearly equal worth.
            score = rng.Below(3);
            bool marked[kWidth][kHeight] = {};
            for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
                const int c = jewel[x][y];
                if (c == kStar || !LineAt(x, y)) continue;
                marked[x][y] = true;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (Run(x, y, dx, dy, c) < 3) continue;
                    for (int s : {1, -1})
                        for (int k = 1; Plain(x + s * k * dx, y + s * k * dy) &&
                                        jewel[x + s * k * dx][y + s * k * dy] == c;
                             ++k)
                            marked[x + s * k * dx][y + s * k * dy] = true;
                }
            }
            for (int x = 0; x < kWidth; ++x) {
                for (int y = 0; y < kHeight; ++y) {
                    if (!marked[x][y]) continue;
                    // Layered cells outweigh plain ones, and each covered neighbour adds 4. A line
                    // over one layered and two plain cells with one cover beside it scores 10 + 1
                    // + 1 + 4 = 16, plus the random start.
                    score += type[x][y] >= 2 ? 10 : 1;
                    for (auto [dx, dy] :
                         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        if (Free(x + dx, y + dy) && effect[x + dx][y + dy] != 0) score += 4;
                    if (starOut && x == starX && y < starY) score += 15;
                }
            }
            // After the trial swap the star stands one cell lower than starY, so this swap itself
            // brings it closer to the win.
            if (starOut && ((x1 == starX && y1 == starY - 1 && jewel[x1][y1] == kStar) ||
                            (x2 == starX && y2 == starY - 1 && jewel[x2][y2] == kStar)))
                score += 40;
        }
        std::swap(jewel[x1][y1], jewel[x2][y2]);
        return score;
    }

    std::vector<Swap> Moves() {
        std::vector<Swap> moves;
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                if (!Free(x, y) || effect[x][y] != 0 || jewel[x][y] < 0) continue;
                // Looking only right and up tries each neighbouring pair once.
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (!Free(nx, ny) || effect[nx][ny] != 0 || jewel[nx][ny] < 0) continue;
                    const int s = ScoreSwap(x, y, nx, ny);
                    if (s >= 0) moves.push_back({x, y, nx, ny, s});
                }
            }
        }
        return moves;
    }

    // Takes one layer off. A type 3 cell needs two removals: 3 to 2 changes no count, 2 to 1
    // lowers notEmpty. The star is only marked as due here, since the board is still being
    // cleared; PlaceStarIfDue puts it down later.
    void Peel(int x, int y) {
        if (type[x][y] < 2) return;
        if (--type[x][y] == 1 && --notEmpty == 0) starDue = true;
    }

    // Empties the cell, wears its layer and strips the covers from its four neighbours. Returning
    // early for an empty cell keeps it from losing a second layer, and the star is never removed.
    void Remove(int x, int y) {
        if (jewel[x][y] == kStar || jewel[x][y] == kNone) return;
        jewel[x][y] = kNone;
        Peel(x, y);
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            if (Free(x + dx, y + dy)) effect[x + dx][y + dy] = 0;
    }

    // The bonus strike: a cover before the star is out, else a layered cell's jewel; once
    // the star is out, a jewel beneath it.
    void Strike() {
        std::vector<std::pair<int, int>> pick;
        if (starOut) {
            for (int y = 0; y < starY; ++y)
                if (Free(starX, y) && jewel[starX][y] >= 0) pick.emplace_back(starX, y);
            if (!pick.empty()) {
                auto [x, y] = pick[static_cast<size_t>(rng.Below(static_cast<int>(pick.size())))];
                Remove(x, y);
            }
            return;
        }
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (cell[x][y] && effect[x][y] != 0) pick.emplace_back(x, y);
        if (!pick.empty()) {
            auto [x, y] = pick[static_cast<size_t>(rng.Below(static_cast<int>(pick.size())))];
            effect[x][y] = 0;
            return;
        }
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (cell[x][y] && type[x][y] >= 2 && jewel[x][y] >= 0 && jewel[x][y] != kStar)
                    pick.emplace_back(x, y);
        if (!pick.empty()) {
            auto [x, y] = pick[static_cast<size_t>(rng.Below(static_cast<int>(pick.size())))];
            Remove(x, y);
        }
    }

    // Removes every line on the board; returns false when there was none.
    bool ClearLines() {
        bool marked[kWidth][kHeight] = {};
        bool any = false;
        int strikes = 0;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            for (int x = 0; x < kWidth; ++x) {
                for (int y = 0; y < kHeight; ++y) {
                    // Starts counting only at the first jewel of a run, so a run of five is
                    // counted once and not again as a four and a three.
                    if (!Plain(x, y) ||
                        (Plain(x - dx, y - dy) && jewel[x - dx][y - dy] == jewel[x][y]))
                        continue;
                    int n = 1;
                    while (Plain(x + n * dx, y + n * dy) &&
                           jewel[x + n * dx][y + n * dy] == jewel[x][y])
                        ++n;
                    if (n < 3) continue;
                    any = true;
                    // A run of four earns one strike and five or more earn two. Each direction
                    // counts by itself, so two crossing threes earn none.
                    strikes += n >= 5 ? 2 : n == 4 ? 1 : 0;
                    for (int k = 0; k < n; ++k) marked[x + k * dx][y + k * dy] = true;
                }
            }
        }
        // Removal waits until both directions are marked; otherwise a horizontal line would break
        // a vertical one that crosses it. Strikes follow, so they choose from what is left.
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (marked[x][y]) Remove(x, y);
        for (int i = 0; i < strikes; ++i) Strike();
        return any;
    }

    // Rows are handled from the bottom up, so whatever lies below a jewel has already settled.
    // Holes are passed over and a lock stops the fall: from y = 5 with a hole at 4 and empty cells
    // at 3 and 2 above a jewel at 1, the jewel lands at 2.
    void Gravity() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!cell[x][y] || jewel[x][y] == kNone || effect[x][y] == 4) continue;
                int target = y;
                for (int yy = y - 1; yy >= 0; --yy) {
                    if (!cell[x][yy]) continue;
                    if (effect[x][yy] == 4) break;
                    if (jewel[x][yy] == kNone) target = yy;
                }
                if (target == y) continue;
                jewel[x][target] = jewel[x][y];
                jewel[x][y] = kNone;
                if (jewel[x][target] == kStar) starY = target;
            }
        }
        // Refills take any colour, unlike Draw, so they can form lines by themselves; these are
        // the cascades Settle clears.
        for (int x = 0; x < kWidth; ++x)
            for (int y = TopLock(x) + 1; y < kHeight; ++y)
                if (cell[x][y] && jewel[x][y] == kNone) jewel[x][y] = rng.Below(kColours);
    }

    // Puts the star in a random cell of the highest row that has one, replacing the jewel there.
    // Clearing starDue first makes this happen once.
    void PlaceStarIfDue() {
        if (!starDue) return;
        starDue = false;
        for (int y = kHeight - 1; y >= 0; --y) {
            std::vector<int> xs;
            for (int x = 0; x < kWidth; ++x)
                if (cell[x][y]) xs.push_back(x);
            if (xs.empty()) continue;
            starX = xs[static_cast<size_t>(rng.Below(static_cast<int>(xs.size())))];
            starY = y;
            jewel[starX][starY] = kStar;
            starOut = true;
            return;
        }
    }

    // The goal is the lowest real cell of the star's column, which may lie above row 0 when the
    // column has holes at its foot.
    void CheckWin() {
        if (starOut && starY == LowestCell(starX)) won = true;
    }

    // Repeats until a fall brings no new line. The star is placed after the fall, so it starts at
    // the top, and the win is checked before clearing, so a finished game is charged no further
    // wave.
    void Settle() {
        while (!won) {
            Gravity();
            PlaceStarIfDue();
            CheckWin();
            if (won || !ClearLines()) return;
            time += kSecondsPerCascade;
        }
    }

    void Play() {
        // Deals again while the board offers no move, up to 31 times; after that the main loop
        // reshuffles.
        for (int tries = 0; tries < 31; ++tries) {
            Fill(false);
            if (!Moves().empty()) break;
        }
        while (!won && time < kClock) {
            auto moves = Moves();
            // A reshuffle costs time, so a board that never yields a move still ends when the
            // clock runs out.
            if (moves.empty()) {
                Fill(true);
                time += kSecondsPerShuffle;
                continue;
            }
            const Swap best =
                *std::max_element(moves.begin(), moves.end(),
                                  [](const Swap& a, const Swap& b) { return a.score < b.score; });
            std::swap(jewel[best.x1][best.y1], jewel[best.x2][best.y2]);
            // Gravity tracks only the star's height, so a swap must update both coordinates before
            // CheckWin reads them.
            for (auto [x, y] : {std::pair{best.x1, best.y1}, std::pair{best.x2, best.y2}})
                if (jewel[x][y] == kStar) starX = x, starY = y;
            time += kSecondsPerSwap;
            CheckWin();
            if (won) break;
            // The swap's own time covers this first clearing; only the waves inside Settle cost
            // extra. A swap with two further waves takes 1.6 + 2 * 1.0 = 3.6 seconds.
            ClearLines();
            Settle();
        }
    }
};

}  // namespace

Estimate EstimateLevel(const Board& board, int runs, std::uint64_t seed) {
    Estimate e;
    double seconds = 0;
    for (int r = 0; r < runs; ++r) {
        Sim sim;
        // Each run's stream depends only on the seed and the run's index, so raising `runs` adds
        // games without changing the earlier ones.
        sim.rng = Rng::For(seed, static_cast<std::uint64_t>(r));
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                const int c = board.At(x, y);
                sim.cell[x][y] = c >= 1;
                if (c < 1) continue;
                const CellMeaning m = Decode(c);
                sim.type[x][y] = m.type;
                sim.effect[x][y] = m.effect;
                sim.notEmpty += m.type >= 2 ? 1 : 0;
            }
        }
        sim.time = 1.5;  // the clock starts with the board
        sim.Play();
        ++e.runs;
        // A swap begun just before the limit may finish after it: from 269.0 the swap ends at
        // 270.6, and a win there does not count.
        if (sim.won && sim.time <= kClock) {
            ++e.wins;
            seconds += sim.time;
        }
    }
    e.meanSecondsOfWins = e.wins > 0 ? seconds / e.wins : 0;
    return e;
}

int PrintEstimates(int from, int to, int runs) {
    Designer designer;
    int rangeWins = 0, rangeRuns = 0, worst = 101, worstLevel = 0;
    // Levels before `from` are designed too, because the Designer remembers recent outlines and
    // patterns; skipping them could change the boards that follow.
    for (int level = 1; level <= to; ++level) {
        const Board b = designer.Design(level);
        if (level < from) continue;
        const Estimate e = EstimateLevel(b, runs, 1000 + static_cast<std::uint64_t>(level));
        // Needs `runs` of at least 1. The division rounds down, so 2 wins in 3 show as 66.
        const int pct = e.wins * 100 / e.runs;
        std::printf("%4d d=%4d win %3d%%  mean %5.1f s\n", level, Difficulty(level), pct,
                    e.meanSecondsOfWins);
        rangeWins += e.wins;
        rangeRuns += e.runs;
        // `worst` starts at 101 so that even a level won every time replaces it; on a tie the
        // earlier level stays.
        if (pct < worst) worst = pct, worstLevel = level;
    }
    std::printf("levels %d-%d: %d%% won overall, weakest level %d at %d%%\n", from, to,
                rangeRuns ? rangeWins * 100 / rangeRuns : 0, worstLevel, worst);
    return 0;
}

}  // namespace levelgen
