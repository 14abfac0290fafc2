// Per-level nudges of the difficulty curve, in per mille, from measurements with both
// player models (velmora-balance). Outlines and figures differ in how hard they play for a
// casual player far more than the curve can know, so after a balance run each level that
// sat off its target in its band was moved towards it: too easy up, too hard down. Each
// level has its own random streams, so a nudge changes that level's file alone.
// docs/levelgen.md ("Tuning one level") says how to redo it.
#include <algorithm>
#include <iterator>
#include <utility>

#include "Curve.h"

namespace levelgen {
namespace {

// {level, nudge}, in level order.
constexpr std::pair<int, int> kLevelNudges[] = {
#include "CurveNudges.inc"
};

}  // namespace

int LevelNudge(int level) {
    const auto* it =
        std::lower_bound(std::begin(kLevelNudges), std::end(kLevelNudges), level,
                         [](const std::pair<int, int>& n, int l) { return n.first < l; });
    return it != std::end(kLevelNudges) && it->first == level ? it->second : 0;
}

}  // namespace levelgen
