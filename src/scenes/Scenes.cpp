/*
 * Gathers the scenes' own register functions into one call and names the loading scene as the
 * first to open, so a launch needs only these two functions.
 */
#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/DemoScene.h"
#include "scenes/HomeScene.h"
#include "scenes/InfoScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MapScene.h"
#include "scenes/PlayScene.h"

namespace velmora {

void RegisterAllScenes() {
    // Scene builders register themselves here, one line each.
    RegisterLoadingScene();
    RegisterHomeScene();
    RegisterMapScene();
    RegisterInfoScene();
    RegisterPlayScene();
    RegisterDemoScene();
}

std::string FirstScene() {
    return kLoadingScene;
}

}  // namespace velmora
