/*
 * Designs every level in turn and prints what the boards contain, first one line per level and
 * then a table averaged over level ranges. PrintSummary lets one Designer build each board,
 * Measure counts its cells, and the collected LevelStats then feed PrintRangeRow once per range.
 * Nothing is read from map files, so the output shows what the generator makes now.
 */
#include "Summary.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Curve.h"
#include "Designer.h"

namespace levelgen {
namespace {

// mission is indexed directly by cell type, so only slots 2 to 4 are used. Measure leaves shape
// and pattern empty because the board alone does not tell them; PrintSummary fills them in.
struct LevelStats {
    int level, difficulty, cells, holes, mission[5], layers, iceMission, icePlain, lockMission,
        lockPlain;
    std::string shape, pattern, theme;
};

const char* ThemeName(Theme t) {
    switch (t) {
        case Theme::kLayers:
            return "layers";
        case Theme::kIce:
            return "ice";
        case Theme::kLocks:
            return "locks";
        case Theme::kMixed:
            return "mixed";
    }
    return "?";
}

LevelStats Measure(int level, const Board& b) {
    // The values are positional, so a new or moved field in LevelStats must be matched here.
    LevelStats s{level, Difficulty(level),        0, 0, {}, 0, 0, 0, 0, 0, "",
                 "",    ThemeName(ThemeOf(level))};
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            const int c = b.At(x, y);
            if (c == 0) {
                ++s.holes;
                continue;
            }
            ++s.cells;
            const CellMeaning m = Decode(c);
            if (m.type >= 2) {
                ++s.mission[m.type];
                // A type counts one layer less than its number: two cells of type 2 and one of
                // type 4 give 1 + 1 + 3 = 5.
                s.layers += m.type - 1;
            }
            const bool mission = m.type >= 2;
            if (m.effect == 5) ++(mission ? s.iceMission : s.icePlain);
            if (m.effect == 4) ++(mission ? s.lockMission : s.lockPlain);
        }
    }
    return s;
}

struct Range {
    int from, to;
};

// At least one level must fall in the range, both ends included, because n is the divisor below.
void PrintRangeRow(const std::vector<LevelStats>& all, Range r) {
    int n = 0, shaped = 0, dSum = 0;
    // The minimums start above anything a board of 63 cells can reach: 63 mission cells, or 189
    // layers at three each.
    int minM = 99, maxM = 0, minL = 999, maxL = 0, three = 0, four = 0, ice = 0, locks = 0;
    for (const LevelStats& s : all) {
        if (s.level < r.from || s.level > r.to) continue;
        ++n;
        dSum += s.difficulty;
        shaped += s.holes > 0 ? 1 : 0;
        const int m = s.mission[2] + s.mission[3] + s.mission[4];
        minM = std::min(minM, m);
        maxM = std::max(maxM, m);
        minL = std::min(minL, s.layers);
        maxL = std::max(maxL, s.layers);
        three += s.mission[3];
        four += s.mission[4];
        ice += s.iceMission + s.icePlain;
        locks += s.lockMission + s.lockPlain;
    }
    // The difficulty and the shaped share are integer divisions and round down, while the factor
    // 1.0 keeps the fractions of the last four columns.
    std::printf("| %d-%d | %d | %d%% | %d-%d | %d-%d | %.1f | %.1f | %.1f | %.1f |\n", r.from, r.to,
                dSum / n, shaped * 100 / n, minM, maxM, minL, maxL, 1.0 * three / n, 1.0 * four / n,
                1.0 * ice / n, 1.0 * locks / n);
}

}  // namespace

int PrintSummary() {
    Designer designer;
    std::vector<LevelStats> all;
    std::printf(
        "level diff theme  shape          pattern    cells missions(2/3/4) layers ice(m/p) "
        "lock(m/p)\n");
    for (int level = 1; level <= kLevelCount; ++level) {
        const Board b = designer.Design(level);
        LevelStats s = Measure(level, b);
        // Neither call names a level, so both must be read before the next Design.
        s.shape = designer.LastShape();
        s.pattern = PatternName(designer.LastPattern());
        std::printf("%5d %4d %-6s %-14s %-10s %5d %4d/%d/%d %9d %6d/%d %6d/%d\n", level,
                    s.difficulty, s.theme.c_str(), s.shape.c_str(), s.pattern.c_str(), s.cells,
                    s.mission[2], s.mission[3], s.mission[4], s.layers, s.iceMission, s.icePlain,
                    s.lockMission, s.lockPlain);
        all.push_back(s);
    }
    std::printf(
        "\n| levels | mean difficulty | shaped | mission cells | layers | code 3 / level | "
        "code 4 / level | ice / level | locks / level |\n|---|---|---|---|---|---|---|---|---|\n");
    const Range ranges[] = {{1, 10},   {11, 20},   {21, 30},   {31, 40},   {41, 50},
                            {51, 100}, {101, 200}, {201, 300}, {301, 400}, {401, 500}};
    for (const Range& r : ranges) PrintRangeRow(all, r);
    return 0;
}

}  // namespace levelgen
