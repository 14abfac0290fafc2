#pragma once
#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {

// The map's buttons and labels stand still once placed, and only a screen or two of the 500
// is ever near the camera: kept sorted by height, the ones that may be near are found by two
// binary searches instead of a walk over all of them each frame.
class HeightIndex {
  public:
    void Clear() { byHeight_.clear(); }
    void Add(float y, int index) { byHeight_.push_back({y, index}); }
    void Sort() { std::sort(byHeight_.begin(), byHeight_.end()); }

    // Every index whose height lies within [low, high], widened a little so that a caller's
    // own test (an absolute difference in float, rounded its own way) never loses one; the
    // caller applies that test to each. Indices come in increasing order.
    void Near(float low, float high, std::vector<int>& out) const {
        out.clear();
        const float slack = 0.01f;
        auto first = std::lower_bound(byHeight_.begin(), byHeight_.end(),
                                      std::pair<float, int>{low - slack, -1});
        for (auto it = first; it != byHeight_.end() && it->first <= high + slack; ++it)
            out.push_back(it->second);
        std::sort(out.begin(), out.end());
    }

  private:
    std::vector<std::pair<float, int>> byHeight_;
};

}  // namespace velmora
