// The remote-configuration document ("remoteconfig.json"): any answer body, through the
// desktop service and the game's start-up of it, into the tunables and the ad pacing that
// then run with whatever came.
#include <climits>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/OutsideText.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/Headless.h"
#include "platform/services/ConfigTable.h"
#include "platform/services/ConfigValue.h"
#include "platform/services/DesktopRemoteConfig.h"
#include "platform/services/FakeWebClient.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "play/PLayerInfo.h"
#include "progress/Configure.h"
#include "services/AdmobManager.h"
#include "services/ControlRate.h"
#include "services/RemoteConfigSetup.h"

using namespace velmora;

namespace {

const char* const kBase = "https://games.test/api/";

// What a key should read as after a successful fetch of `doc`, worked out from the
// document itself: the server's value when it gives one (among the first keys the table
// keeps, cut to a value's length), else the registered default; a value that is no count of
// zero or more leaves the field at `start`.
int Expected(const nlohmann::json& doc, const char* key, int start) {
    std::string text;
    bool found = false;
    std::size_t kept = 0;
    for (auto it = doc.begin(); it != doc.end() && kept < ConfigTable::kMaxKeys; ++it) {
        if (it.key().size() > OutsideText::kConfigKey || it->is_null()) continue;
        ++kept;
        if (it.key() != key) continue;
        text = it->is_string() ? it->get<std::string>() : it->dump();
        text = OutsideText::Cut(text, OutsideText::kConfigValue);
        found = true;
    }
    if (!found) {
        for (auto& [k, v] : RemoteConfigSetup::Defaults())
            if (k == key) text = v.Text();
    }
    const auto value = ConfigValue(text).Long();
    const int low = value ? static_cast<int>(static_cast<std::uint32_t>(*value)) : 0;
    return value && low >= 0 ? low : start;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string body = fuzz::Text(data, size);

    Engine::Reset();
    Random::Seed(1);
    SettingsStore::Install(SettingsStore::Open(":memory:"));
    Headless::Init();
    PlatformSettings::Current().serverUrl = kBase;
    FakeServices fakes = MakeFakeServices();
    fakes.web->SetText(std::string(kBase) + DesktopRemoteConfig::kDocument, body);
    fakes.services.remoteConfig = std::make_unique<DesktopRemoteConfig>(*fakes.web);
    Services::Install(std::move(fakes.services));
    auto record = std::make_shared<Player>();
    record->Level = 40;
    record->Name = "40";
    PLayerInfo::MapPlayer = record;
    PLayerInfo::MODE = 1;
    {
        Engine::AwakeBatch batch;
        GameObject::Create("Configure")->AddComponent<Configure>();
        AdmobManager::Create();
    }
    Headless::Step(6);  // start, dependency answer, fetch answer, completion

    FUZZ_CHECK(AdmobManager::Instance && Configure::instance);
    AdmobManager& ads = *AdmobManager::Instance;
    Configure& config = *Configure::instance;
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) {
        FUZZ_CHECK(ads.m_nMaxCountMenuHome ==
                   Expected(doc, RemoteConfigSetup::kMaxCountMenuHome, 1));
        FUZZ_CHECK(ads.m_nMaxCountMenuWin == Expected(doc, RemoteConfigSetup::kMaxCountMenuWin, 1));
        FUZZ_CHECK(ads.m_nMaxCountPause == Expected(doc, RemoteConfigSetup::kMaxCountPause, 1));
        FUZZ_CHECK(config.iMinLevel_ShowAdsFull ==
                   Expected(doc, RemoteConfigSetup::kMinLevelShowAds, 5));
        FUZZ_CHECK(config.iMapScene_ShowRate_TimeNumber ==
                   Expected(doc, RemoteConfigSetup::kMapSceneShowRateTimeNumber, 12));
    } else {
        // No usable answer: the values the objects started with.
        FUZZ_CHECK(ads.m_nMaxCountMenuHome == 1);
        FUZZ_CHECK(config.iMinLevel_ShowAdsFull == 5);
        FUZZ_CHECK(config.iMapScene_ShowRate_TimeNumber == 12);
    }

    // The tuned pacing and rate rule run with whatever came: zero, negative, huge.
    for (int played = 1; played <= 12; ++played) {
        config.m_iNumLevelPlayed = played;
        ControlRate::MapRule();
    }
    config.m_iNumLevelPlayed = INT_MAX;
    ControlRate::MapRule();
    for (int round = 0; round < 3; ++round)
        for (int menu = 0; menu <= 8; ++menu)
            ads.ShowInterstitialAds(static_cast<ShowAdsMenu>(menu));
    Headless::Step(2);

    Engine::Reset();
    Services::Uninstall();
    PlatformSettings::Reset();
    PLayerInfo::MapPlayer.reset();
    return 0;
}
