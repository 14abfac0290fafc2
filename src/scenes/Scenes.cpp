#include "scenes/Scenes.h"

#include "platform/core/Engine.h"

namespace velmora {

void RegisterAllScenes() {
    // Scene builders register themselves here, one line each.
}

std::string FirstScene() { return "DemoScene"; }

}  // namespace velmora
