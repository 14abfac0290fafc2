#include "level/PauseUI.h"

#include "services/AdmobManager.h"

namespace velmora {

void PauseUI::OnEnable() {
    if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner(false);
}

void PauseUI::OnDisable() {
    // Leaving with the scene (restart, home, quitting) is not closing the panel.
    if (gameObject().IsDestroying()) return;
    if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner(true);
}

}  // namespace velmora
