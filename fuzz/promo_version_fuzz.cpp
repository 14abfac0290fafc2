// The version document of the server check ("GetVersion.php"): any answer body. The list
// behind it is a fixed good one, so the input alone decides whether it is fetched.
#include <string>

#include "FuzzSupport.h"
#include "PromoFuzzWorld.h"
#include "platform/core/SettingsStore.h"
#include "promo/BuiltInAppList.h"
#include "promo/ControllerServer.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/PromoJson.h"

using namespace velmora;

namespace {
const char* const kList =
    R"({"data":[{"package":"com.velmora.tidepool","name":"Tide Pool","description":"d",)"
    R"("icon_url":"no","ss_url":"no","ads_power":"1","ads_native":"0"}]})";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string body = fuzz::Text(data, size);
    fuzz::PromoFuzzWorld w;
    w.web->SetText(w.Url(ControllerServer::kVersionPath), body);
    w.web->SetText(w.Url(ControllerServer::kListPath), kList);
    FUZZ_CHECK(w.LaunchAndRun());

    // The list is fetched exactly when the document names a newer version than the
    // built-in list the first launch stored.
    auto doc = PromoJson::Parse(body);
    const float ver = doc ? PromoJson::ListVersion(*doc) : 0.0f;
    const bool newer = doc && ver > BuiltInAppList::kVersion;
    FUZZ_CHECK(w.web->CountRequests(w.Url(ControllerServer::kVersionPath)) == 1);
    FUZZ_CHECK(w.web->CountRequests(w.Url(ControllerServer::kListPath)) == (newer ? 1 : 0));
    auto& store = SettingsStore::Get();
    if (newer) {
        FUZZ_CHECK(store.GetString(DataManager::KEY_DATA) == kList);
        FUZZ_CHECK(store.GetFloat(DataManager::KEY_VERSION) == ver);
        FUZZ_CHECK(MGAssetsStorage::Instance && MGAssetsStorage::Instance->Count() == 1);
    } else {
        FUZZ_CHECK(store.GetString(DataManager::KEY_DATA) == BuiltInAppList::Text());
        FUZZ_CHECK(store.GetFloat(DataManager::KEY_VERSION) == BuiltInAppList::kVersion);
    }
    // Nothing from the network ever opens an address by itself.
    FUZZ_CHECK(w.device->opened.empty());
    return 0;
}
