#include "level/PauseUI.h"

#include "progress/LevelServices.h"

namespace velmora {

void PauseUI::OnEnable() {
    LevelServices::Get().ShowBanner(false);
}

void PauseUI::OnDisable() {
    // Leaving with the scene (restart, home, quitting) is not closing the panel.
    if (gameObject().IsDestroying()) return;
    LevelServices::Get().ShowBanner(true);
}

}  // namespace velmora
