#pragma once

namespace levelgen {

constexpr int kLevelCount = 500;

// The levels at which a new board element first appears. Each element then grows in over
// the following levels (see Ramp), so its first level shows only a taste of it.
struct Introductions {
    static constexpr int kTwoLayers = 11;
    static constexpr int kShapes = 15;
    static constexpr int kThreeLayers = 14;
    static constexpr int kIce = 21;
    static constexpr int kLocks = 31;
};

// The knobs of the difficulty curve, in per mille (0 = the gentlest board, 1000 = the
// hardest we ship). Edit these (or one level's nudge in CurveNudges.inc), then regenerate
// the files and measure them with velmora-balance; docs/levelgen.md explains each.
struct CurveKnobs {
    static constexpr int kStart = 450;        // level 1
    static constexpr int kEnd = 1000;         // level 500, before the in-block wave
    static constexpr int kBlockStep = 30;     // added per level inside a block of ten
    static constexpr int kBreatherDip = 600;  // taken off every tenth level
    static constexpr int kMilestoneDip[3] = {160, 110, 60};  // first levels after each 50
    static constexpr int kIntroDip[3] = {120, 80, 40};       // a new element's first levels
    static constexpr int kMilestone = 50;
    static constexpr int kLayerRamp = 6;     // levels over which three layers grow in
    static constexpr int kTwoLayerRamp = 1;  // two layers come whole: a few of them on an open
                                             // board lose no casual player a game
    static constexpr int kHardBump = 250;    // added on the hard levels (level_kinds::IsHard)
    static constexpr int kCeiling = 1000;    // no level asks for more than this
    static constexpr int kFirstLevelsMaxCells = 12;  // mission cells in levels 1-10
    static constexpr int kMaxCoverPercent = 60;      // ice and locks together, of the cells
    // The work a level asks for, in layers to peel: base + per-difficulty x d (d 0-1).
    static constexpr double kBudgetBase = 4.0;
    static constexpr double kBudgetPerDifficulty = 320.0;
    static constexpr int kMaxMissionPercent = 95;  // mission cells, of the board's cells
    // Shares of the mission cells, {at d = 0, added per unit of d}, before the theme.
    static constexpr double kTwoLayerShare[2] = {0.3, -0.3};
    static constexpr double kThreeLayerShare[2] = {0.1, 1.2};
    static constexpr double kMissionIceShare[2] = {0.2, 1.2};
};

// What the player is asked to focus on in a level; it shifts the budget between layers,
// ice and locks so that neighbouring levels feel different.
enum class Theme { kLayers, kIce, kLocks, kMixed };

// What the balance measurements added to (or took off) one level's difficulty, in per
// mille: 0 for a level that sits where its band wants it (CurveNudges.cpp).
int LevelNudge(int level);

// The per-level difficulty in per mille, after the curve, its nudge and any override.
int Difficulty(int level);

bool IsBreather(int level);

Theme ThemeOf(int level);

// 0 before `intro`, then rising linearly to 1000 over `span` levels.
int Ramp(int level, int intro, int span);

// How many of each element a level gets, derived from its difficulty and its board size.
struct Targets {
    int missionCells = 0;
    int twoLayer = 0;     // code 3
    int threeLayer = 0;   // code 4
    int iceMission = 0;   // codes 25, 35, 45
    int icePlain = 0;     // code 15
    int lockMission = 0;  // codes 24, 34, 44
    int lockPlain = 0;    // code 14
};

// `budgetPercent` scales the level's work for boards whose outline or mission pattern is
// harder to clear than the curve assumes (100 = as the curve says).
Targets PlanTargets(int level, int cellCount, int budgetPercent);

}  // namespace levelgen
