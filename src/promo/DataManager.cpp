#include "promo/DataManager.h"

#include "platform/core/SettingsStore.h"
#include "promo/BuiltInAppList.h"

namespace velmora {

void DataManager::SaveDefaultDataListApp() {
    SaveServerData2Client(BuiltInAppList::kVersion, BuiltInAppList::Text());
}

bool DataManager::CompareVersionApp(float fServerVer) {
    return SettingsStore::Get().GetFloat(KEY_VERSION, 1.0f) < fServerVer;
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
