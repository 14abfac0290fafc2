#include "progress/Configure.h"

#include "platform/core/Engine.h"
#include "velmora/BuildSettings.h"

namespace velmora {

void Configure::Awake() {
    if (instance && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    if (strAppVersion_AND.empty()) strAppVersion_AND = build::kVersionText;
    DontDestroyOnLoad(&gameObject());
}

void Configure::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace velmora
