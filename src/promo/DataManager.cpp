#include "promo/DataManager.h"

#include <cfloat>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "promo/BuiltInAppList.h"

namespace velmora {

void DataManager::SaveDefaultDataListApp() {
    SaveServerData2Client(BuiltInAppList::kVersion, BuiltInAppList::Text());
}

bool DataManager::CompareVersionApp(float fServerVer) {
    float stored = SettingsStore::Get().GetFloat(KEY_VERSION, 1.0f);
    // A stored version no list can pass (left by a server that sent 1e39, or edited) would
    // shut every later list out: it counts as absent.
    if (!std::isfinite(stored) || stored >= FLT_MAX) {
        Log::Line("DataManager: the stored list version is out of range, read as 1");
        stored = 1.0f;
    }
    return stored < fServerVer;
}

void DataManager::SaveServerData2Client(float fServerVer, const std::string& strServerData) {
    auto& store = SettingsStore::Get();
    store.SetFloat(KEY_VERSION, fServerVer);
    store.SetString(KEY_DATA, strServerData);
}

std::string DataManager::GetClientDataListApp() {
    return SettingsStore::Get().GetString(KEY_DATA, "");
}

float DataManager::GetClientVersion() {
    return SettingsStore::Get().GetFloat(KEY_VERSION, 0.0f);
}

}  // namespace velmora
