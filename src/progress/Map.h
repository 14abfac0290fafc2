#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"
#include "progress/Player.h"

namespace velmora {

// One level button on the world map. Children: 0 the picture, 1 the level number,
// 2-4 the one-, two- and three-star badges. It has a touch collider.
class Map : public Behaviour {
  public:
    PlayerRef map;             // its level record
    Sprite* render = nullptr;  // the picture of child 0

    static constexpr float SCALE = 0.5f;         // the picture's scale at rest
    static constexpr float PRESS_SCALE = 0.55f;  // while the finger is down on it

    void Awake() override;
    void SetMapInfo();
    void OnTouchDown() override;
    void OnTouchUp() override;

    int ShownBadge() const;  // 0 none, else the star count of the shown badge
};

}  // namespace velmora
