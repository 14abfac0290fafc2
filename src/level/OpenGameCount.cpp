#include "level/OpenGameCount.h"

#include "platform/core/SettingsStore.h"
#include "progress/Configure.h"

namespace velmora {

int OpenGameCount::Update() {
    auto& store = SettingsStore::Get();
    int count = store.GetInt(KEY, 0);
    Configure* cfg = Configure::instance;
    // Without the app-wide object (a scene opened on its own) there is no run to count.
    if (cfg && !cfg->bIsCheckOpenGameCount) {
        cfg->bIsCheckOpenGameCount = true;
        ++count;
        store.SetInt(KEY, count);
    }
    return count;
}

}  // namespace velmora
