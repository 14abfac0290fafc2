// The game against a web server that misbehaves in every way we could think of: broken
// and truncated documents, bodies that never end or arrive a byte at a time, redirects to
// other schemes, answers of the wrong kind and app lists full of hostile package names. The
// game must go on drawing frames, fall back to what it already has, and never open an
// address that is not a store page.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostileServer.h"
#include "MapTestSupport.h"
#include "MusicProbe.h"
#include "SamplePictures.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/services/CurlWebClient.h"
#include "platform/services/DesktopRemoteConfig.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "platform/services/UrlPolicy.h"
#include "progress/Configure.h"
#include "progress/ServicesHooks.h"
#include "progress/UiKit.h"
#include "promo/AGAssetsStorage.h"
#include "promo/AdsGameController.h"
#include "promo/AdsNativeGameController.h"
#include "promo/BuiltInAppList.h"
#include "promo/ControllerServer.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/MGItemManager.h"
#include "promo/MoreGameController.h"
#include "promo/NAVAssetsStorage.h"
#include "promo/PromoArt.h"
#include "promo/PromoPanels.h"
#include "scenes/LoadingScene.h"
#include "services/AdmobManager.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

using test::HostileServer;
using json = nlohmann::json;
using Kind = HostileServer::Kind;

const char* const kVersion = "/GetVersion.php";
const char* const kList = "/GetListApp.php";
const char* const kRemote = "/remoteconfig.json";

// Short limits, so that every stalling answer ends within a few seconds (yet long enough
// for a good answer on a loaded machine).
WebLimits Quick() {
    WebLimits l;
    l.connectTimeoutMs = 3000;
    l.totalTimeoutMs = 3000;
    l.maxTextBytes = 256 * 1024;
    l.maxPictureBytes = 256 * 1024;
    l.maxPictureSide = 1024;
    return l;
}

// For an answer that never ends in time (a slow drip): the client gives up after a second,
// which is all such a case waits for, rather than sitting out Quick()'s three. The good
// answers around it are small and local, well inside a second.
WebLimits GivesUpSoon() {
    WebLimits l = Quick();
    l.totalTimeoutMs = 1000;
    return l;
}

// The game's services with the real web client (and the desktop remote configuration on
// it) pointed at the hostile server; the device is the fake that records what it opened.
struct HostileWorld {
    test::MusicProbe probe;
    test::TestWorld world;
    HostileServer server;
    FakeSystem* device = nullptr;
    int quits = 0;

    explicit HostileWorld(WebLimits limits = Quick()) {
        PlatformSettings::Current().serverUrl = server.Base() + "/";
        FakeServices fakes = MakeFakeServices();
        device = fakes.system;
        auto web = std::make_unique<CurlWebClient>(limits);
        fakes.services.remoteConfig = std::make_unique<DesktopRemoteConfig>(*web);
        fakes.services.web = std::move(web);
        Services::Install(std::move(fakes.services));
        ServicesHooks::Get().Quit = [this] { ++quits; };
    }
    ~HostileWorld() {
        server.Release();
        Engine::Reset();
        ServicesHooks::Get().Restore();
        Services::Uninstall();  // requests under way are aborted before the server stops
        PlatformSettings::Reset();
    }

    void Launch() {
        Engine::AwakeBatch batch;
        if (!Configure::instance) GameObject::Create("Configure")->AddComponent<Configure>();
        if (!SoundController::Sound) SoundController::Create();
        ControllerServer::Create();
    }
    // Frames with a little real time between them, as the network is real. Returns the
    // frames it ran; -1 when the condition never came.
    template <class Pred>
    int StepUntil(Pred done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done() ? maxFrames : -1;
    }
    bool RunUntilDone() {
        return StepUntil([] {
                   auto* s = ControllerServer::Instance;
                   return s && s->CheckDone() && s->PendingPictures() == 0;
               }) >= 0;
    }
    static int CountMG() {
        return MGAssetsStorage::Instance ? MGAssetsStorage::Instance->Count() : -1;
    }
    static int CountAG() {
        return AGAssetsStorage::Instance ? AGAssetsStorage::Instance->Count() : -1;
    }
    static int CountNAV() {
        return NAVAssetsStorage::Instance ? NAVAssetsStorage::Instance->Count() : -1;
    }
};

// One bad way to answer, for the table tests.
struct Bad {
    const char* name;
    HostileServer::Behaviour answer;
    bool stalls = false;  // never ends: the client's total timeout ends it

    WebLimits Limits() const { return stalls ? GivesUpSoon() : Quick(); }
};

// Every way of answering a document that must count as no usable answer. The redirect
// targets are on this machine (or not on the network at all), should the client follow.
// `port` is the server's: the list only depends on it for the addresses it names.
std::vector<Bad> BadDocuments(int port, const std::string& self) {
    auto status = [](int code, std::string body) {
        HostileServer::Behaviour b = HostileServer::Json(std::move(body));
        b.status = code;
        return b;
    };
    auto drip = HostileServer::Of(Kind::Drip, R"({"version":{"ver":9},"data":[]})");
    drip.dripMs = 400;  // 32 bytes take thirteen seconds; the client gives up long before
    const std::string at = "127.0.0.1:" + std::to_string(port);
    return {
        {"malformed JSON", HostileServer::Json(R"({"version":{"ver":9},"data":[{"package":)")},
        {"HTML error page",
         HostileServer::Json("<html><body>502 Bad Gateway</body></html>", "text/html")},
        {"a picture instead",
         HostileServer::Json(std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR", "image/png")},
        {"truncated", HostileServer::Of(Kind::Truncated, R"({"version":{"ver":9},"da)", 4000)},
        {"huge streamed", HostileServer::Of(Kind::Huge, "", 2u << 20)},
        {"huge declared", HostileServer::Of(Kind::HugeClaim, "", 512u << 20)},
        {"slow drip", drip, true},
        {"redirect to a file", HostileServer::RedirectTo("file:///etc/passwd")},
        {"redirect to ftp", HostileServer::RedirectTo("ftp://" + at + "/x")},
        {"redirect to https", HostileServer::RedirectTo("https://" + at + self, 301)},
        {"redirect to javascript", HostileServer::RedirectTo("javascript:alert(1)")},
        {"redirect loop", HostileServer::RedirectTo("http://" + at + self, 307)},
        {"server error with JSON", status(500, R"({"version":{"ver":9},"data":[]})")},
    };
}

// The list the hostile server offers once the version check asks for it: valid JSON whose
// packages and picture addresses are all someone else's idea.
std::string HostileList(const HostileServer& s) {
    auto entry = [](std::string package, std::string name, std::string icon, std::string ss) {
        return json{{"package", package}, {"name", name}, {"description", name},
                    {"icon_url", icon},   {"ss_url", ss}, {"ads_power", "1"},
                    {"ads_native", "1"}};
    };
    const std::string pic = s.Base() + "/pictures/";
    json data = json::array();
    data.push_back(entry("com.velmora.orchard", "Orchard Rush", pic + "good", pic + "good"));
    data.push_back(
        entry("javascript:alert(1)", "Script", pic + "redirect-file", "file:///etc/passwd"));
    data.push_back(
        entry("com.evil&referrer=x", "Ampersand", pic + "truncated", pic + "claims-huge"));
    data.push_back(entry("../../../etc/passwd", "Dots", pic + "json", pic + "drip"));
    data.push_back(
        entry("market://details?id=com.evil", "Nested", pic + "huge", "http://127.0.0.2/x.png"));
    data.push_back(entry("com.velmora.orchard\nX-Injected: 1", "Header", "no", "no"));
    data.push_back(entry(std::string(300, 'a'), "Long", "", ""));
    data.push_back(entry("com.caf\xc3\xa9.games", "Accent", "no", "no"));
    data.push_back(entry("", "Empty", "no", "no"));
    data.push_back(
        json{{"package", {{"not", "text"}}}, {"name", json::array()}, {"ads_power", "9"}});
    return json{{"data", data}}.dump();
}

// A real PNG for the one picture that is fine.
std::string GoodPng() {
    return server::EncodePng(server::PaintIcon(1, 40.0f));
}

void ServeHostilePictures(HostileServer& s) {
    s.Set("/pictures/good", HostileServer::Json(GoodPng(), "image/png"));
    s.Set("/pictures/redirect-file", HostileServer::RedirectTo("file:///etc/passwd"));
    s.Set("/pictures/truncated", HostileServer::Of(Kind::Truncated, GoodPng().substr(0, 30), 5000));
    std::string huge = GoodPng();
    huge[16] = huge[20] = '\x7f';  // the header claims two billion pixels a side
    s.Set("/pictures/claims-huge", HostileServer::Json(huge, "image/png"));
    s.Set("/pictures/json", HostileServer::Json(R"({"picture":false})", "image/png"));
    s.Set("/pictures/huge", HostileServer::Of(Kind::Huge, "", 4u << 20));
    auto drip = HostileServer::Of(Kind::Drip, GoodPng());
    drip.dripMs = 100;
    s.Set("/pictures/drip", drip);
}

TEST(HostileNetwork, AVersionAnswerThatCannotBeUsedKeepsTheStoredList) {
    const auto cases = BadDocuments(0, kVersion);  // for the names and the count
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HostileWorld h(cases[i].Limits());
        ASSERT_TRUE(h.server.Running());
        h.server.Set(kVersion, BadDocuments(h.server.Port(), kVersion)[i].answer);
        h.server.Set(kList, HostileServer::Json(R"({"data":[]})"));
        h.Launch();
        ASSERT_TRUE(h.RunUntilDone());

        EXPECT_EQ(h.server.Requests(kList), 0) << "no list is fetched on a broken version answer";
        EXPECT_EQ(HostileWorld::CountMG(), 17)
            << "the built-in list stored at first launch is used";
        EXPECT_EQ(HostileWorld::CountAG(), 4);
        EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat(DataManager::KEY_VERSION), 2.9f);
        EXPECT_TRUE(h.device->opened.empty());
    }
}

TEST(HostileNetwork, AListAnswerThatCannotBeUsedPreparesNothingAndStoresNothing) {
    const auto cases = BadDocuments(0, kList);  // for the names and the count
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HostileWorld h(cases[i].Limits());
        ASSERT_TRUE(h.server.Running());
        h.server.Set(kVersion, HostileServer::Json(R"({"version":{"ver":3.0}})"));
        h.server.Set(kList, BadDocuments(h.server.Port(), kList)[i].answer);
        h.Launch();
        ASSERT_TRUE(h.RunUntilDone());

        EXPECT_TRUE(h.world.Logged("Error when request data from server!"));
        EXPECT_EQ(HostileWorld::CountMG(), 0);
        EXPECT_EQ(HostileWorld::CountAG(), 0);
        EXPECT_EQ(HostileWorld::CountNAV(), 0);
        EXPECT_EQ(SettingsStore::Get().GetString(DataManager::KEY_DATA), BuiltInAppList::Text())
            << "a bad answer never replaces the stored list";
        EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat(DataManager::KEY_VERSION), 2.9f);
    }
}

TEST(HostileNetwork, HostilePicturesFallBackToTheDefaultPictureAndKeepTheTexts) {
    HostileWorld h(GivesUpSoon());  // one picture drips
    ASSERT_TRUE(h.server.Running());
    ServeHostilePictures(h.server);
    h.server.Set(kVersion, HostileServer::Json(R"({"version":{"ver":3.0}})"));
    h.server.Set(kList, HostileServer::Json(HostileList(h.server)));
    h.Launch();
    ASSERT_TRUE(h.RunUntilDone());

    const int fallback = PromoArt::DefaultPicture();
    const auto& mg = MGAssetsStorage::Instance->m_pStructItem;
    ASSERT_EQ(mg.size(), 10u) << "every entry whose package is not \"null\"";
    EXPECT_NE(mg[0].spriteIcon, fallback) << "the one good picture arrives";
    EXPECT_EQ(mg[0].strName, "Orchard Rush");
    for (std::size_t i = 1; i < mg.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mg[i].spriteIcon, fallback);
    }
    EXPECT_EQ(mg[3].strName, "Dots") << "a failed picture keeps its texts";
    for (const auto& item : AGAssetsStorage::Instance->m_pStructItem) {
        SCOPED_TRACE(item.strName);
        if (item.strName != "Orchard Rush") {
            EXPECT_EQ(item.spriteSS, fallback);
        }
    }
    // Asked once however many promotions list it, and refused from its header alone.
    EXPECT_EQ(h.server.Requests("/pictures/claims-huge"), 1);
    EXPECT_TRUE(h.device->opened.empty());
}

TEST(HostileNetwork, HostilePackageNamesNeverOpenAnythingButAStorePage) {
    HostileWorld h(GivesUpSoon());  // one picture drips
    ASSERT_TRUE(h.server.Running());
    ServeHostilePictures(h.server);
    h.server.Set(kVersion, HostileServer::Json(R"({"version":{"ver":3.0}})"));
    h.server.Set(kList, HostileServer::Json(HostileList(h.server)));
    h.Launch();
    ASSERT_TRUE(h.RunUntilDone());
    {
        Engine::AwakeBatch batch;
        BuildPromotionPanels(ui::CanvasRoot("Canvas", 0));
    }
    h.world.Step();

    // Every row of the more-games list, tapped.
    ServicesHooks::Get().OpenMoreGame();
    std::vector<MGItemManager*> items;
    MoreGameController::Instance->m_pRectContent->GetAllInChildren(items);
    ASSERT_EQ(items.size(), 10u);
    for (MGItemManager* item : items) item->OnClickItem();
    // The two promotions pick at random; enough picks to meet every entry.
    Random::Seed(3);
    for (int i = 0; i < 60; ++i) {
        AdsGameController::Instance->OpenAdsGame();
        AdsGameController::Instance->OnClickBtn_Yes();
        AdsNativeGameController::Instance->OpenAdsGame();
        AdsNativeGameController::Instance->OnClickBtn_Yes();
    }
    h.world.Step();

    ASSERT_FALSE(h.device->opened.empty()) << "the one real package does open";
    for (const std::string& url : h.device->opened)
        EXPECT_EQ(url, std::string(UrlPolicy::kStorePrefix) + "com.velmora.orchard");
    EXPECT_EQ(h.device->refused, 0) << "a bad name is stopped before it becomes an address";
    EXPECT_TRUE(
        h.world.Logged("MGItemManager: not a store package name (19 characters), nothing opened"));
    EXPECT_EQ(h.quits, 0);
}

TEST(HostileNetwork, FramesRunOnWhileTheServerHangsThroughStartUp) {
    WebLimits patient = Quick();
    patient.totalTimeoutMs = 30000;  // the client waits as long as the server holds on
    HostileWorld h(patient);
    ASSERT_TRUE(h.server.Running());
    HostileServer::Behaviour hang = HostileServer::Of(Kind::Hang, R"({"version":{"ver":)");
    h.server.Set(kVersion, hang);
    h.server.Set(kRemote, hang);
    test::RegisterProgressScenes();

    const std::int64_t before = Time::frameCount;
    h.world.LoadScene(kLoadingScene);
    const int toHome = h.StepUntil([] { return Engine::Get().ActiveScene() == "HomeScene"; }, 2000);
    ASSERT_GE(toHome, 120) << "the loading screen runs its 120 frames and opens the home screen";
    h.world.Step(300);
    EXPECT_EQ(Time::frameCount - before, toHome + 300) << "no frame waited for the network";
    EXPECT_EQ(h.server.Hanging(), 2) << "both requests are still held by the server";
    ASSERT_NE(ControllerServer::Instance, nullptr);
    EXPECT_FALSE(ControllerServer::Instance->CheckDone());
    ServicesHooks::Get().OpenMoreGame();  // the panel opens with nothing in it yet
    h.world.Step();

    h.server.Release();  // and then the server answers with a broken document
    ASSERT_TRUE(h.RunUntilDone());
    EXPECT_EQ(HostileWorld::CountMG(), 17);
    auto* remote = Services::Get().remoteConfig.get();
    ASSERT_GE(h.StepUntil([&] { return remote->Info().status != LastFetchStatus::Pending; }), 0);
    EXPECT_EQ(remote->Info().status, LastFetchStatus::Failure);
    ASSERT_NE(AdmobManager::Instance, nullptr);
    EXPECT_EQ(AdmobManager::Instance->m_nMaxCountMenuHome, 1) << "the start value stays";
    EXPECT_EQ(Configure::instance->iMinLevel_ShowAdsFull, 5);
    EXPECT_TRUE(h.device->opened.empty());
}

TEST(HostileNetwork, ARemoteConfigurationThatCannotBeUsedKeepsTheStartValues) {
    const auto cases = BadDocuments(0, kRemote);  // for the names and the count
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HostileWorld h(cases[i].Limits());
        ASSERT_TRUE(h.server.Running());
        h.server.Set(kRemote, BadDocuments(h.server.Port(), kRemote)[i].answer);
        {
            Engine::AwakeBatch batch;
            GameObject::Create("Configure")->AddComponent<Configure>();
            AdmobManager::Create();
        }
        auto* remote = Services::Get().remoteConfig.get();
        ASSERT_GE(h.StepUntil([&] {
            return h.server.Requests(kRemote) > 0 &&
                   remote->Info().status != LastFetchStatus::Pending;
        }),
                  0);
        h.world.Step(2);
        EXPECT_EQ(remote->Info().status, LastFetchStatus::Failure);
        EXPECT_EQ(AdmobManager::Instance->m_nMaxCountMenuHome, 1);
        EXPECT_EQ(AdmobManager::Instance->m_nMaxCountPause, 1);
        EXPECT_EQ(Configure::instance->iMinLevel_ShowAdsFull, 5);
        EXPECT_EQ(Configure::instance->iMapScene_ShowRate_TimeNumber, 12);
    }
}

}  // namespace
}  // namespace velmora
