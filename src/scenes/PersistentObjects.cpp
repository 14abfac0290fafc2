#include "scenes/PersistentObjects.h"

#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "progress/ButtonActionController.h"
#include "progress/Configure.h"
#include "progress/SaveNotice.h"
#include "promo/ControllerServer.h"
#include "services/AdmobManager.h"
#include "services/ServiceHooksLink.h"

namespace velmora {

void CreatePersistentObjects() {
    // Before anything of the scene runs: its level reaches the ads and events through this.
    ConnectLevelServices();
    // Skip the build when the instances already live: a copy would only remove itself.
    if (!Configure::instance) {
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
