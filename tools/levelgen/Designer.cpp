#include "Designer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "Curve.h"
#include "Rng.h"
#include "Shapes.h"
#include "Validator.h"
#include "progress/LevelKinds.h"

namespace levelgen {
namespace {

// Random stream purposes; each level has one stream per purpose.
enum Stream : std::uint64_t {
    kShapeStream = 1,
    kPatternStream,
    kOrderStream,
    kLockStream,
    kIceStream
};

struct Pos {
    int x, y;
};

// A cell and its mirror image, placed together so the layout stays symmetric; a cell of
// the middle column, or one whose mirror is a hole, stands alone.
struct Group {
    Pos cells[2];
    int size;
    int score;
    int tie;
};

int PatternScore(Pattern p, int x, int y) {
    const int dx = std::abs(x - 3), dy = std::abs(y - 4);
    switch (p) {
        case Pattern::kBottom:
            return -y * 10;
        case Pattern::kTop:
            return y * 10;
        case Pattern::kCenter:
            return -(dx + dy) * 10;
        case Pattern::kBorder:
            return -std::min({x, 6 - x, y, 8 - y}) * 10;
        case Pattern::kDiagonals:
            return -std::abs(dx - dy) * 10 - dy;
        case Pattern::kChecker:
            return ((x + y) % 2 == 0 ? 100 : 0) - (dx + dy);
        case Pattern::kColumns:
            return (x % 2 == 1 ? 100 : 0) - dy * 5;
        case Pattern::kBands:
            return (y % 3 == 1 ? 100 : 0) - dx * 5;
        case Pattern::kCross:
            return (x == 3 || y == 4 ? 100 : 0) - (dx + dy);
        case Pattern::kRing:
            return -std::abs(std::max(dx, dy) - 2) * 10 - dy;
        case Pattern::kCorners:
            return -(std::min(x, 6 - x) + std::min(y, 8 - y)) * 10;
    }
    return 0;
}

// Mission cells on the rim or at the bottom are harder to reach with lines (fewer lines
// pass through a rim cell, and cascades churn the top of the board, not the bottom), so
// those patterns get less work. Measured with --estimate.
int PatternBudget(Pattern p) {
    switch (p) {
        case Pattern::kCorners:
            return 85;
        case Pattern::kBorder:
            return 88;
        case Pattern::kBottom:
            return 90;
        default:
            return 100;
    }
}

constexpr Pattern kAllPatterns[] = {
    Pattern::kBottom,    Pattern::kTop,     Pattern::kCenter,  Pattern::kBorder,
    Pattern::kDiagonals, Pattern::kChecker, Pattern::kColumns, Pattern::kBands,
    Pattern::kCross,     Pattern::kRing,    Pattern::kCorners,
};
// The first levels keep to figures that a new player reads at a glance.
constexpr Pattern kFirstPatterns[] = {
    Pattern::kBottom, Pattern::kCenter, Pattern::kCross, Pattern::kBands, Pattern::kRing,
};

// The groups of cells of `board` that satisfy `keep`, best-ranked first under `pattern`.
template <typename Keep>
std::vector<Group> RankedGroups(const Board& board, Pattern pattern, Rng& rng, Keep keep) {
    std::vector<Group> groups;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x <= 3; ++x) {
            if (!board.IsCell(x, y) || !keep(x, y)) continue;
            const int mx = kWidth - 1 - x;
            Group g{{{x, y}, {mx, y}}, 1, PatternScore(pattern, x, y), 0};
            if (mx != x && board.IsCell(mx, y) && keep(mx, y)) g.size = 2;
            groups.push_back(g);
        }
        for (int x = 4; x < kWidth; ++x) {  // right-hand cells whose mirror cannot join them
            const int mx = kWidth - 1 - x;
            if (board.IsCell(x, y) && keep(x, y) && !(board.IsCell(mx, y) && keep(mx, y))) {
                groups.push_back({{{x, y}, {x, y}}, 1, PatternScore(pattern, x, y), 0});
            }
        }
    }
    for (Group& g : groups) g.tie = rng.Below(1 << 20);
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.score != b.score ? a.score > b.score : a.tie < b.tie;
    });
    return groups;
}

// Takes groups in rank order until `count` cells are taken. When one cell is still
// missing and the next group is a pair, a single cell of the same rank is taken instead if
// there is one; otherwise the pair overshoots by one, which keeps the figure symmetric.
std::vector<const Group*> TakeGroups(const std::vector<Group>& groups, int count) {
    std::vector<const Group*> taken;
    std::vector<bool> used(groups.size(), false);
    int cells = 0;
    for (size_t i = 0; i < groups.size() && cells < count; ++i) {
        if (used[i]) continue;
        size_t pick = i;
        if (groups[i].size > count - cells) {
            for (size_t j = i + 1; j < groups.size() && groups[j].score == groups[i].score; ++j) {
                if (!used[j] && groups[j].size == 1) {
                    pick = j;
                    break;
                }
            }
        }
        used[pick] = true;
        taken.push_back(&groups[pick]);
        cells += groups[pick].size;
    }
    return taken;
}

std::vector<Pos> TakeCells(const std::vector<Group>& groups, int count) {
    std::vector<Pos> cells;
    for (const Group* g : TakeGroups(groups, count))
        for (int k = 0; k < g->size; ++k) cells.push_back(g->cells[k]);
    return cells;
}

int CountCells(const Board& board) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) n += board.IsCell(x, y) ? 1 : 0;
    return n;
}

// The lowest cell of each column: the only places a lock may go, because no jewel is ever
// created below a lock and a cell there would start empty and starve.
int LowestCell(const Board& board, int x) {
    for (int y = 0; y < kHeight; ++y)
        if (board.IsCell(x, y)) return y;
    return -1;
}

// How many lines of three could pass through a cell: the windows of three cells in a row
// or a column that contain it (6 in the open middle of a board, 2 in a corner). Cells few
// lines reach are peeled mostly by luck, so they get single layers and no covers.
int Reach(const Board& board, int x, int y) {
    int windows = 0;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        for (int start = -2; start <= 0; ++start) {
            bool whole = true;
            for (int k = start; k < start + 3; ++k)
                whole = whole && board.IsCell(x + k * dx, y + k * dy);
            windows += whole ? 1 : 0;
        }
    }
    return windows;
}

constexpr int kReachForThreeLayers = 2;
constexpr int kReachForTwoLayers = 2;
constexpr int kReachForCover = 2;
constexpr double kMinPatternReach = 3.0;
// From this level on, ordinary levels take figures that need aimed moves (see PickPattern).
constexpr int kAimedFiguresFrom = 101;
// The narrow outlines (see Shapes.cpp) join the ordinary levels from here.
constexpr int kNarrowTier = 3;
constexpr int kNarrowFrom = 41;

void PlaceMissions(Board& board, const Targets& t, Pattern pattern, Rng& rng) {
    auto ranked = RankedGroups(board, pattern, rng, [](int, int) { return true; });
    // Cells that at most one line can reach come last, whatever the figure.
    for (Group& g : ranked) g.score -= Reach(board, g.cells[0].x, g.cells[0].y) <= 1 ? 100000 : 0;
    std::stable_sort(ranked.begin(), ranked.end(), [](const Group& a, const Group& b) {
        return a.score != b.score ? a.score > b.score : a.tie < b.tie;
    });
    // Rank order puts the heart of the figure first; it carries the deepest layers. A pair
    // always shares its depth, so a count may be passed by one to keep the mirror image.
    int deep = t.threeLayer, middle = t.twoLayer;
    for (const Group* g : TakeGroups(ranked, t.missionCells)) {
        const int reach = Reach(board, g->cells[0].x, g->cells[0].y);  // a mirror pair shares it
        int type = 2;
        if (reach >= kReachForThreeLayers && deep > 0) {
            type = 4;
            deep -= g->size;
        } else if (reach >= kReachForTwoLayers && middle > 0) {
            type = 3;
            middle -= g->size;
        }
        for (int k = 0; k < g->size; ++k) board.Set(g->cells[k].x, g->cells[k].y, type);
    }
}

// A lock breaks only when a jewel beside it is removed, so a lock whose every neighbour is
// locked too would wait for a lucky blast.
bool EveryLockBreakable(const Board& board) {
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            if (!IsLock(board.At(x, y))) continue;
            bool free = false;
            for (auto [dx, dy] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                free = free || (board.IsCell(x + dx, y + dy) && !IsLock(board.At(x + dx, y + dy)));
            if (!free) return false;
        }
    }
    return true;
}

// Locks `count` cells group by group in rank order, passing over groups that would leave a
// lock with no unlocked neighbour; returns how many are still to place.
template <typename Code>
int LockGroups(Board& board, const std::vector<Group>& ranked, int count, Code code) {
    for (const Group& g : ranked) {
        if (count <= 0) break;
        Board trial = board;
        for (int k = 0; k < g.size; ++k)
            trial.Set(g.cells[k].x, g.cells[k].y, code(trial.At(g.cells[k].x, g.cells[k].y)));
        if (!EveryLockBreakable(trial)) continue;
        board = trial;
        count -= g.size;
    }
    return count;
}

void PlaceLocks(Board& board, const Targets& t, Rng& rng) {
    if (t.lockMission + t.lockPlain == 0) return;
    Board bottoms;  // a board whose only cells are the lowest cell of each column
    for (int x = 0; x < kWidth; ++x) {
        const int y = LowestCell(board, x);
        if (y >= 0 && Reach(board, x, y) >= kReachForCover) bottoms.Set(x, y, 1);
    }
    auto isShallow = [&board](int x, int y) { return board.At(x, y) == 2 || board.At(x, y) == 3; };
    auto isDeep = [&board](int x, int y) { return board.At(x, y) == 4; };
    auto isPlain = [&board](int x, int y) { return board.At(x, y) == 1; };
    // Locked mission cells go on mission cells first, the shallow ones before the three-
    // layer ones (a locked triple layer at the bottom is the hardest cell a board can
    // have); when there are too few of those at the bottoms, plain bottoms become one-layer
    // mission cells under a lock.
    auto lock = [](int c) { return WithEffect(c, 4); };
    int left = LockGroups(board, RankedGroups(bottoms, Pattern::kCenter, rng, isShallow),
                          t.lockMission, lock);
    left = LockGroups(board, RankedGroups(bottoms, Pattern::kCenter, rng, isDeep), left, lock);
    const auto plains = RankedGroups(bottoms, Pattern::kCorners, rng, isPlain);
    LockGroups(board, plains, left, [](int) { return 24; });
    const auto stillPlain = RankedGroups(bottoms, Pattern::kCorners, rng, isPlain);
    LockGroups(board, stillPlain, t.lockPlain, [](int) { return 14; });
}

bool NextToLock(const Board& board, int x, int y) {
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        if (board.IsCell(x + dx, y + dy) && IsLock(board.At(x + dx, y + dy))) return true;
    return false;
}

void PlaceIce(Board& board, const Targets& t, Pattern pattern, Rng& rng) {
    // Ice stays off the neighbours of locks: an iced jewel matches nothing, so it could
    // not break the lock beside it either, and the two covers would hold each other.
    auto iceable = [&board](int x, int y) {
        return Reach(board, x, y) >= kReachForCover && !NextToLock(board, x, y);
    };
    auto bareMission = [&board, iceable](int x, int y) {
        const int c = board.At(x, y);
        return c >= 2 && c <= 4 && iceable(x, y);
    };
    auto barePlain = [&board, iceable](int x, int y) {
        return board.At(x, y) == 1 && iceable(x, y);
    };
    // Ice that would leave too few free runs for the game's fill to find a move is left out.
    auto freeze = [&board](const Pos& p, int code) {
        Board trial = board;
        trial.Set(p.x, p.y, code);
        if (FreeRuns(trial) >= kMinFreeRuns) board = trial;
    };
    for (const Pos& p : TakeCells(RankedGroups(board, pattern, rng, bareMission), t.iceMission))
        freeze(p, WithEffect(board.At(p.x, p.y), 5));
    for (const Pos& p : TakeCells(RankedGroups(board, pattern, rng, barePlain), t.icePlain))
        freeze(p, 15);
}

// A designer's pin: the level takes this outline instead of the one drawn for it. For the
// levels whose drawn outline, open enough for cascades, was still too easy for a casual
// player with every cell three layers deep (measured with velmora-balance); each pin
// differs from the outlines of the four levels before and after it.
std::string_view OutlineOverride(int level) {
    switch (level) {
        case 37:
            return "organ";
        case 38:
            return "upper colonnade";
        case 44:
            return "upper colonnade";
        case 47:
            return "side towers";
        case 49:
            return "rake";
        case 86:
            return "organ";
        case 87:
            return "upper colonnade";
        case 89:
            return "rake";
        case 96:
            return "organ";
        case 99:
            return "upper colonnade";
        case 122:
            return "comb";
        case 422:
            return "colonnade";
        case 497:
            return "side towers";
        default:
            return {};
    }
}

const Shape& ShapeNamed(std::string_view name) {
    for (const Shape& s : ShapeLibrary())
        if (s.name == name) return s;
    throw std::logic_error("no outline named " + std::string(name));
}

}  // namespace

std::string_view PatternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::kBottom:
            return "bottom";
        case Pattern::kTop:
            return "top";
        case Pattern::kCenter:
            return "centre";
        case Pattern::kBorder:
            return "border";
        case Pattern::kDiagonals:
            return "diagonals";
        case Pattern::kChecker:
            return "checker";
        case Pattern::kColumns:
            return "columns";
        case Pattern::kBands:
            return "bands";
        case Pattern::kCross:
            return "cross";
        case Pattern::kRing:
            return "ring";
        case Pattern::kCorners:
            return "corners";
    }
    return "?";
}

Board Designer::PickShape(int level, int& budget, Board& drawn) {
    Rng rng = Rng::For(kShapeStream, static_cast<std::uint64_t>(level));
    const Shape* chosen = nullptr;
    bool mirrored = false;
    if (level < Introductions::kShapes) {
        chosen = &ShapeNamed("full");
    } else if (level == Introductions::kShapes) {
        chosen = &ShapeNamed("cut corners");
    } else {
        // Stronger outlines join the pool as the player grows used to shaped boards; the
        // breathers keep to the calmer ones. The last few outlines are not repeated.
        const bool breather = IsBreather(level);
        const bool hard = velmora::level_kinds::IsHard(level);
        const int maxTier = breather              ? 1
                            : level < 25          ? 0
                            : level < 40          ? 1
                            : level < kNarrowFrom ? 2
                                                  : 3;
        // Late ordinary levels and the hard ones are narrow: only there does a careful
        // player need most of the clock while a casual one still wins about half the games.
        const bool narrowOnly = !breather && (hard || level >= kAimedFiguresFrom);
        std::vector<std::pair<const Shape*, int>> pool;
        int total = 0;
        for (const Shape& s : ShapeLibrary()) {
            if (s.tier > maxTier) continue;
            if (narrowOnly && s.tier < kNarrowTier) continue;
            if (std::find(recentShapes_.begin(), recentShapes_.end(), s.name) !=
                recentShapes_.end())
                continue;
            // The plain rectangle returns now and then; the mild outlines fade out once
            // the player knows shaped boards, and the narrow ones take over.
            const bool rare = s.name == "full" || (s.tier == 0 && level >= 60);
            const int weight = rare ? 1 : s.tier == kNarrowTier ? 6 : 3;
            pool.emplace_back(&s, weight);
            total += weight;
        }
        int pick = rng.Below(total);
        for (const auto& [s, weight] : pool) {
            if (pick < weight) {
                chosen = s;
                break;
            }
            pick -= weight;
        }
        mirrored = !chosen->symmetric && rng.Chance(0.5);
    }
    // The draw is remembered as drawn, pinned or not, so that a pin changes no other level.
    recentShapes_.push_back(chosen->name);
    if (recentShapes_.size() > 4) recentShapes_.pop_front();
    drawn = ShapeBoard(*chosen, mirrored);
    if (const std::string_view pinned = OutlineOverride(level); !pinned.empty()) {
        chosen = &ShapeNamed(pinned);
        mirrored = false;
    }
    lastShape_ = chosen->name;
    budget = chosen->budget;
    return ShapeBoard(*chosen, mirrored);
}

// The mean reach of the cells a pattern would pick first on this board.
double PatternReach(const Board& board, Pattern pattern) {
    Rng ties(0);
    double sum = 0;
    int n = 0;
    for (const Pos& p :
         TakeCells(RankedGroups(board, pattern, ties, [](int, int) { return true; }), 12)) {
        sum += Reach(board, p.x, p.y);
        ++n;
    }
    return n > 0 ? sum / n : 0;
}

Pattern Designer::PickPattern(int level, const Board& board) const {
    Rng rng = Rng::For(kPatternStream, static_cast<std::uint64_t>(level));
    std::vector<Pattern> pool;
    if (level <= 10) {
        pool.assign(std::begin(kFirstPatterns), std::end(kFirstPatterns));
    } else {
        pool.assign(std::begin(kAllPatterns), std::end(kAllPatterns));
    }
    // A casual player clears a figure in the middle of the board by chance, since most
    // lines pass there; figures on the rim, across the bottom or spread as a checker ask
    // for aimed moves. Later ordinary levels leave the middle figures out, and the hard
    // levels keep to the rim and the bottom (measured with velmora-balance).
    if (velmora::level_kinds::IsHard(level)) {
        pool = {Pattern::kBorder, Pattern::kBottom};
    } else if (level >= kAimedFiguresFrom && !IsBreather(level)) {
        for (Pattern middle : {Pattern::kCenter, Pattern::kCross, Pattern::kRing})
            std::erase(pool, middle);
    }
    for (Pattern recent : recentPatterns_) std::erase(pool, recent);
    // A figure that would sit mostly where few lines pass (the bottom row under pillars,
    // the arms of a gate) makes a level that hinges on luck; such pairings are left out.
    std::vector<Pattern> reachable;
    for (Pattern p : pool)
        if (PatternReach(board, p) >= kMinPatternReach) reachable.push_back(p);
    if (!reachable.empty()) pool = reachable;
    return pool[static_cast<size_t>(rng.Below(static_cast<int>(pool.size())))];
}

Board Designer::Design(int level) {
    int shapeBudget = 100;
    Board drawn;
    Board board = PickShape(level, shapeBudget, drawn);
    // The figure the drawn outline would have had goes on the record, so that a pinned
    // outline changes no other level's figure either.
    const Pattern pattern = PickPattern(level, board);
    recentPatterns_.push_back(PickPattern(level, drawn));
    if (recentPatterns_.size() > 2) recentPatterns_.pop_front();
    lastPattern_ = pattern;
    const Targets targets =
        PlanTargets(level, CountCells(board), shapeBudget * PatternBudget(pattern) / 100);
    Rng order = Rng::For(kOrderStream, static_cast<std::uint64_t>(level));
    PlaceMissions(board, targets, pattern, order);
    Rng lockRng = Rng::For(kLockStream, static_cast<std::uint64_t>(level));
    PlaceLocks(board, targets, lockRng);
    // Ice follows a figure of its own, so that it reads apart from the missions.
    Rng iceRng = Rng::For(kIceStream, static_cast<std::uint64_t>(level));
    const Pattern icePattern =
        kAllPatterns[static_cast<size_t>(iceRng.Below(std::size(kAllPatterns)))];
    PlaceIce(board, targets, icePattern, iceRng);
    return board;
}

std::vector<Board> DesignArcadeLevels() {
    Designer designer;
    std::vector<Board> levels;
    levels.reserve(kLevelCount);
    for (int level = 1; level <= kLevelCount; ++level) levels.push_back(designer.Design(level));
    return levels;
}

Board ClassicBoard() {
    Board board;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) board.Set(x, y, 1);
    return board;
}

}  // namespace levelgen
