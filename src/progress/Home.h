#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

// The home screen's own behaviour: menu music, and the back key leaves the app at once.
class Home : public Behaviour {
  public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void ExitOK();  // the OK button of an exit dialog
};

}  // namespace velmora
