#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// On a praise image: its animation ends with the event "OnFinished", which hides it again
// so the next long combo can show it afresh.
class GratzControl : public Behaviour {
public:
    void Awake() override;
    void OnFinished();
};

}  // namespace velmora
