#include "level/MenuHintManager.h"

#include "level/PauseProtocol.h"

namespace velmora {

void MenuHintManager::OnEnable() {
    PauseProtocol::Suspend();
}

void MenuHintManager::OnDisable() {
    if (!gameObject().IsDestroying()) PauseProtocol::Release();
}

void MenuHintManager::OnClickBtn_Close() {
    gameObject().SetActive(false);
}

}  // namespace velmora
