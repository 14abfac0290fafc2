#include "progress/Configure.h"

#include <string>

#include "platform/core/Engine.h"
#include "velmora/BuildSettings.h"

namespace velmora {

void Configure::Awake() {
    if (instance && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    // The version text carries its code after a hyphen ("1.1.01 - 5"): the update check reads
    // the code back from it, and analytics sends it whole.
    if (strAppVersion_AND.empty())
        strAppVersion_AND =
            std::string(build::kVersionText) + " - " + std::to_string(build::kVersionCode);
    DontDestroyOnLoad(&gameObject());
}

void Configure::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace velmora
