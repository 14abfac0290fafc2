/*
 * Creates whichever of the game's persistent single instances do not exist yet. Each one's static
 * pointer is the test, so a repeated call fills only the gaps and leaves living instances alone.
 */
#include "progress/PersistentObjects.h"

#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "progress/ButtonActionController.h"
#include "progress/Configure.h"
#include "progress/SaveNotice.h"
#include "promo/ControllerServer.h"
#include "services/AdmobManager.h"

namespace velmora {

void CreatePersistentObjects() {
    // Skip the build when the instances already live: a copy would only remove itself.
    if (!Configure::instance) {
        // The batch lives only for this block, so it has ended before the objects below are
        // created.
        Engine::AwakeBatch batch;
        GameObject::Create("Configure")->AddComponent<Configure>();
    }
    if (!ButtonActionController::Click) ButtonActionController::Create();
    if (!MusicController::Music) MusicController::Create();
    if (!SoundController::Sound) SoundController::Create();
    if (!AdmobManager::Instance) AdmobManager::Create();
    if (!ControllerServer::Instance) ControllerServer::Create();
    if (!SaveNotice::Instance) SaveNotice::Create();
}

}  // namespace velmora
