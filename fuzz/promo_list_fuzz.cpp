// The promoted-app list ("GetListApp.php"): any answer body, after a version document that
// always asks for it. Then every catalogue item's store page is opened, as a tap on the
// panels would, to see that nothing in the list can steer the game to another address.
#include <string>

#include "FuzzSupport.h"
#include "PromoFuzzWorld.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/UrlPolicy.h"
#include "promo/AGAssetsStorage.h"
#include "promo/BuiltInAppList.h"
#include "promo/ControllerServer.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/NAVAssetsStorage.h"
#include "promo/PromoAddress.h"
#include "promo/PromoJson.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string body = fuzz::Text(data, size);
    fuzz::PromoFuzzWorld w;
    w.web->SetText(w.Url(ControllerServer::kVersionPath), R"({"version":{"ver":999}})");
    w.web->SetText(w.Url(ControllerServer::kListPath), body);
    FUZZ_CHECK(w.LaunchAndRun());
    FUZZ_CHECK(w.web->CountRequests(w.Url(ControllerServer::kListPath)) == 1);

    auto doc = PromoJson::Parse(body);
    const nlohmann::json* entries = nullptr;
    if (doc && doc->is_object()) {
        auto it = doc->find("data");
        if (it != doc->end() && it->is_array()) entries = &*it;
    }
    auto& store = SettingsStore::Get();
    FUZZ_CHECK(AGAssetsStorage::Instance && NAVAssetsStorage::Instance &&
               MGAssetsStorage::Instance);
    const auto& mg = *MGAssetsStorage::Instance;
    const auto& ag = *AGAssetsStorage::Instance;
    const auto& nav = *NAVAssetsStorage::Instance;
    if (!entries) {
        // Not a list: never stored, nothing prepared.
        FUZZ_CHECK(store.GetString(DataManager::KEY_DATA) == BuiltInAppList::Text());
        FUZZ_CHECK(mg.Count() == 0 && ag.Count() == 0 && nav.Count() == 0);
        return 0;
    }
    // Stored as it came, or cut where its texts were too long for the panels.
    nlohmann::json cut = *doc;
    if (PromoJson::CutTexts(cut) == 0)
        FUZZ_CHECK(store.GetString(DataManager::KEY_DATA) == body);
    else
        FUZZ_CHECK(store.GetString(DataManager::KEY_DATA) == cut.dump());
    FUZZ_CHECK(store.GetFloat(DataManager::KEY_VERSION) == 999.0f);
    int listed = 0;
    for (const auto& e : *entries)
        if (e.is_object() && PromoJson::Text(e, "package") != "null") ++listed;
    FUZZ_CHECK(mg.Count() == listed);
    FUZZ_CHECK(ag.Count() <= listed && nav.Count() <= listed);

    // Every item, filled or not, opened the way the panels open it.
    for (const auto& item : mg.m_pStructItem) PromoAddress::OpenStorePage(item.strPack, "fuzz");
    for (const auto& item : ag.m_pStructItem) PromoAddress::OpenStorePage(item.strPack, "fuzz");
    for (const auto& item : nav.m_pStructItem) PromoAddress::OpenStorePage(item.strPack, "fuzz");
    const std::string prefix = UrlPolicy::kStorePrefix;
    for (const auto& url : w.device->opened) {
        FUZZ_CHECK(url.rfind(prefix, 0) == 0);
        FUZZ_CHECK(UrlPolicy::IsPackageId(std::string_view(url).substr(prefix.size())));
    }
    return 0;
}
