#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "progress/HeightIndex.h"

namespace velmora {

// The landscape and road under the map's 500 buttons run 180 world units up; only a screen
// or two of it is ever in view. The scenery is split into horizontal bands and only the
// bands near the camera stay shown, and the level buttons far from the view are not drawn
// (they stay active, with their touch areas), so drawing costs the same at level 1 as at
// level 500.
class MapScenery : public Behaviour {
  public:
    static constexpr float BAND = 8.0f;  // world units per band
    float margin = 1.0f;                 // shown beyond the view's edge

    // The band object that holds scenery at height y (made on first use).
    GameObject* BandAt(float y);
    void LateUpdate() override;
    int ShownBands() const;
    int DrawnButtons() const;

  private:
    struct Entry {
        Handle<GameObject> band;
        float bottom;
    };
    std::vector<Entry> bands_;
    std::vector<signed char> buttonDrawn_;  // per level: -1 unknown, 0 hidden, 1 drawn
    // The buttons by height, remade whenever the loader has placed more.
    HeightIndex heights_;
    const void* indexedLoader_ = nullptr;
    int indexedPlaced_ = -1;
    std::vector<int> drawnList_, near_;  // the levels drawn; those that may be near now
    void CullButtons(float camY, float half);
    void SetDrawn(size_t level, GameObject& button, bool near);
};

}  // namespace velmora
