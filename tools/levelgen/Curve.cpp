#include "Curve.h"

#include "progress/LevelKinds.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

// Hand retuning: a level listed here takes this difficulty (per mille) instead of the
// curve's. Use it for a single level that must sit at a fixed difficulty whatever the
// curve does; retune the curve itself through CurveKnobs, and a level's measured place
// in its band through kLevelNudges (CurveNudges.cpp).
int DifficultyOverride(int level) {
    switch (level) {
        default:
            return -1;
    }
}

constexpr int kIntroLevels[] = {Introductions::kTwoLayers, Introductions::kShapes,
                                Introductions::kThreeLayers, Introductions::kIce,
                                Introductions::kLocks};

int Round(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The share of each element by theme, in per mille of the neutral amount.
struct ThemeWeights {
    int layers, ice, locks;
};

ThemeWeights WeightsOf(Theme theme) {
    switch (theme) {
        case Theme::kLayers:
            return {1400, 500, 500};
        case Theme::kIce:
            return {800, 1800, 300};
        case Theme::kLocks:
            return {800, 500, 1800};
        case Theme::kMixed:
            break;
    }
    return {1000, 1000, 1000};
}

}  // namespace

bool IsBreather(int level) {
    return level % 10 == 0;
}

int Ramp(int level, int intro, int span) {
    if (level < intro) return 0;
    return std::min(1000, (level - intro + 1) * 1000 / span);
}

int Difficulty(int level) {
    if (const int fixed = DifficultyOverride(level); fixed >= 0) return fixed;
    const int progress = (level - 1) * 1000 / (kLevelCount - 1);
    int d = CurveKnobs::kStart + (CurveKnobs::kEnd - CurveKnobs::kStart) * progress / 1000;
    d += ((level - 1) % 10) * CurveKnobs::kBlockStep;
    if (IsBreather(level)) d -= CurveKnobs::kBreatherDip;
    const int sinceMilestone = (level - 1) % CurveKnobs::kMilestone;
    if (level > CurveKnobs::kMilestone && sinceMilestone < 3) {
        d -= CurveKnobs::kMilestoneDip[sinceMilestone];
    }
    for (int intro : kIntroLevels) {
        if (level >= intro && level - intro < 3) d -= CurveKnobs::kIntroDip[level - intro];
    }
    if (velmora::level_kinds::IsHard(level)) d += CurveKnobs::kHardBump;
    d += LevelNudge(level);
    return std::clamp(d, 0, CurveKnobs::kCeiling);
}

Theme ThemeOf(int level) {
    if (level < Introductions::kIce) return Theme::kLayers;
    if (level < Introductions::kLocks) return level % 2 == 0 ? Theme::kMixed : Theme::kIce;
    // A four-level rotation, so no two neighbours share a theme.
    static constexpr Theme kCycle[] = {Theme::kMixed, Theme::kLayers, Theme::kIce, Theme::kLocks};
    return kCycle[level % 4];
}

Targets PlanTargets(int level, int cellCount, int budgetPercent) {
    const double d = Difficulty(level) / 1000.0;
    const ThemeWeights w = WeightsOf(ThemeOf(level));
    const double layersW = w.layers / 1000.0, iceW = w.ice / 1000.0, lockW = w.locks / 1000.0;
    const double r2 = Ramp(level, Introductions::kTwoLayers, CurveKnobs::kTwoLayerRamp) / 1000.0;
    const double r3 = Ramp(level, Introductions::kThreeLayers, CurveKnobs::kLayerRamp) / 1000.0;
    const double rIce = Ramp(level, Introductions::kIce, 30) / 1000.0;
    const double rLock = Ramp(level, Introductions::kLocks, 30) / 1000.0;

    Targets t;
    // The budget is the work the board asks for, counted in layers to peel; a cover costs
    // part of a layer because one neighbouring match breaks it.
    double budget =
        (CurveKnobs::kBudgetBase + CurveKnobs::kBudgetPerDifficulty * d) * budgetPercent / 100.0;
    t.icePlain = Round(rIce * (0.5 + 5.0 * d) * iceW);
    t.lockPlain = ThemeOf(level) == Theme::kLocks ? std::min(2, Round(rLock * (0.3 + 1.5 * d))) : 0;
    t.lockMission = Round(rLock * (1.0 + 3.0 * d) * lockW);
    budget -= 0.7 * t.icePlain + 0.7 * t.lockPlain + 0.6 * t.lockMission;

    // Until three layers are introduced, their share of the work goes to two layers.
    const double deep = CurveKnobs::kThreeLayerShare[0] + CurveKnobs::kThreeLayerShare[1] * d;
    double s2 = r2 *
                (std::max(0.0, CurveKnobs::kTwoLayerShare[0] + CurveKnobs::kTwoLayerShare[1] * d) +
                 (1.0 - r3) * deep) *
                layersW;
    double s3 = r3 * deep * layersW;
    if (s2 + s3 > 1.0) {
        const double k = 1.0 / (s2 + s3);
        s2 *= k;
        s3 *= k;
    }
    const double iceShare = std::min(
        0.9, rIce * (CurveKnobs::kMissionIceShare[0] + CurveKnobs::kMissionIceShare[1] * d) * iceW);
    const double perCell = 1.0 + s2 + 2.0 * s3 + 0.5 * iceShare;
    const int maxMission = cellCount * CurveKnobs::kMaxMissionPercent / 100;
    t.missionCells = std::clamp(Round(std::max(budget, 2.0) / perCell), 2, maxMission);
    // The first levels teach the goal with a handful of cells.
    if (level < Introductions::kTwoLayers)
        t.missionCells = std::min(t.missionCells, CurveKnobs::kFirstLevelsMaxCells);
    t.lockMission = std::min(t.lockMission, t.missionCells);
    t.threeLayer = Round(t.missionCells * s3);
    t.twoLayer = std::min(Round(t.missionCells * s2), t.missionCells - t.threeLayer);
    t.iceMission = Round((t.missionCells - t.lockMission) * iceShare);

    // A new element shows up in the first levels after its introduction even when the
    // theme or a low difficulty would round it away.
    auto showNew = [level](int& count, int intro) {
        if (level >= intro && level < intro + 10) count = std::max(count, 1);
    };
    showNew(t.twoLayer, Introductions::kTwoLayers);
    showNew(t.threeLayer, Introductions::kThreeLayers);
    showNew(t.iceMission, Introductions::kIce);
    showNew(t.lockMission, Introductions::kLocks);
    t.twoLayer = std::min(t.twoLayer, t.missionCells - t.threeLayer);

    // Covers hide jewels from lines; past about a fifth of the board they choke it, worst
    // on the small shaped boards. Plain ice goes first, then mission ice, then plain locks.
    const int coverCap = cellCount * CurveKnobs::kMaxCoverPercent / 100;
    for (int* c : {&t.icePlain, &t.iceMission, &t.lockPlain}) {
        const int over = t.icePlain + t.iceMission + t.lockPlain + t.lockMission - coverCap;
        if (over > 0) *c -= std::min(*c, over);
    }
    return t;
}

}  // namespace levelgen
