#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"

namespace velmora {

// The play screen's backdrop: a random one of its pictures, and the play music.
class BGManager : public Behaviour {
  public:
    std::vector<int> m_arrSprites;
    Sprite* sprite = nullptr;  // whichever of the two the scene gives it
    UiImage* image = nullptr;
    void Start() override;
};

// The play screen's background picture chosen by the level record.
class SetBackground : public Behaviour {
  public:
    std::vector<int> Background;  // indexed by PLayerInfo::BACKGROUND
    Sprite* sprite = nullptr;
    UiImage* image = nullptr;
    void Start() override;
};

}  // namespace velmora
