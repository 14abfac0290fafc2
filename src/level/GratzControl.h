#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// On a praise image: showing it plays its clip (CLIP), whose last event "OnFinished" hides
// the image again so the next long combo can show it afresh.
class GratzControl : public Behaviour {
  public:
    static constexpr const char* CLIP = "Gratz";

    void Awake() override;
    void OnEnable() override;
    void OnFinished();
};

}  // namespace velmora
