/*
 * Ties a hold on play to the panel's visibility: enabling suspends, disabling releases, and Back
 * closes it like its button.
 */
#include "level/MenuHintManager.h"

#include "jewels/PauseProtocol.h"

namespace velmora {

void MenuHintManager::OnEnable() {
    PauseProtocol::Suspend(this, [this] { OnClickBtn_Close(); });
}

void MenuHintManager::OnDisable() {
    if (!gameObject().IsDestroying()) PauseProtocol::Release(this);
}

void MenuHintManager::OnClickBtn_Close() {
    gameObject().SetActive(false);
}

}  // namespace velmora
