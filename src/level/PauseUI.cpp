#include "level/PauseUI.h"

#include "services/AdmobManager.h"

namespace velmora {

void PauseUI::OnEnable() {
    if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner(false);
}

void PauseUI::OnDisable() {
    if (AdmobManager::Instance) AdmobManager::Instance->ShowBanner(true);
}

}  // namespace velmora
