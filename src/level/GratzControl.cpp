#include "level/GratzControl.h"

namespace velmora {

void GratzControl::Awake() {
    OnEvent("OnFinished", [this] { OnFinished(); });
}

void GratzControl::OnFinished() { gameObject().SetActive(false); }

}  // namespace velmora
