#pragma once
#include <string>

#include "progress/StoreKeys.h"

namespace velmora {

// The promoted-app list kept in the settings store, so the game works offline with the
// last list it saw.
class DataManager {
  public:
    static constexpr const char* KEY_VERSION = store_keys::PROMO_VERSION.data();
    static constexpr const char* KEY_DATA = store_keys::PROMO_DATA.data();
    static constexpr const char* KEY_FIRST_TIME = store_keys::PROMO_FIRST_TIME.data();

    // Stores the list built into the game as version 2.9.
    static void SaveDefaultDataListApp();
    // True when the stored version (1 when there is none) is below the server's.
    static bool CompareVersionApp(float fServerVer);
    static void SaveServerData2Client(float fServerVer, const std::string& strServerData);
    static std::string GetClientDataListApp();  // "" when there is none
    static float GetClientVersion();            // 0 when there is none
};

}  // namespace velmora
