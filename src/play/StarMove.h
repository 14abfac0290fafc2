#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The glow that follows the collectible star (and flies to the board centre when it is
// collected).
class StarMove : public Behaviour {
  public:
    static constexpr float SPEED = 6.0f;  // world units per second on each axis
    float X = -1.0f;
    float Y = -1.0f;
    int activedModel = 0;  // 0 idle, 1 follow the star, 2 go to the board centre

    void Awake() override;
    void Start() override;
    void Update() override;
    void SetActivedModel(int model) { activedModel = model; }
    void OnFinished();

  private:
    Seq IEStart();
};

}  // namespace velmora
