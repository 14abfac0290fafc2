#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cfloat>
#include <set>

#include "PromoTestWorld.h"
#include "platform/core/OutsideText.h"
#include "platform/core/Time.h"
#include "promo/BuiltInAppList.h"
#include "promo/DataManager.h"
#include "promo/PromoAddress.h"
#include "promo/PromoArt.h"

namespace velmora {
namespace {

using test::json;
using test::PromoWorld;

TEST(PromoServerCheck, FirstLaunchOfflineStoresAndPreparesTheBuiltInList) {
    PromoWorld p;
    p.server->Stop();  // nothing listens on the port any more
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());

    auto& store = SettingsStore::Get();
    EXPECT_EQ(store.GetString(DataManager::KEY_FIRST_TIME), "No");
    EXPECT_FLOAT_EQ(store.GetFloat(DataManager::KEY_VERSION), 2.9f);
    EXPECT_EQ(store.GetString(DataManager::KEY_DATA), BuiltInAppList::Text());
    EXPECT_EQ(PromoWorld::CountMG(), 17);
    EXPECT_EQ(PromoWorld::CountAG(), 4) << "the last four entries are promoted";
    EXPECT_EQ(PromoWorld::CountNAV(), 4);
    EXPECT_EQ(PromoWorld::Server().iCountSS_MG, 17);
    EXPECT_EQ(PromoWorld::Server().iCountSS_AG, 4);
    EXPECT_TRUE(p.world.Logged("Create AG: 4"));
    EXPECT_TRUE(p.world.Logged("Create NAV: 4"));
    // Offline, every picture falls back to the default one and the texts stay.
    EXPECT_EQ(PromoWorld::MG(0).spriteIcon, PromoArt::DefaultPicture());
    EXPECT_EQ(PromoWorld::MG(0).strPack, PromoWorld::Own());
    EXPECT_EQ(PromoWorld::AG(3).strName, "Cloud Kitchen");
    EXPECT_FALSE(p.world.Logged("--- Go here for update"));
    EXPECT_FALSE(p.world.Logged("--- Go here for previous version"));
}

TEST(PromoServerCheck, ServerListVersionDecidesWhetherTheListIsDownloaded) {
    struct Case {
        const char* ver;
        const char* logged;
        int listRequests;
        float stored;
    };
    const Case cases[] = {
        {"2.9", "--- Go here for previous version", 0, 2.9f},
        {"2.5", "--- Go here for previous version", 0, 2.9f},
        {"\"3.0\"", "--- Go here for update", 1, 3.0f},  // a numeric text works too
        {"3.0", "--- Go here for update", 1, 3.0f},
        // Beyond a float: stored as the largest one it shut every later list out.
        {"1e39", "--- Go here for previous version", 0, 2.9f},
        {"-1e39", "--- Go here for previous version", 0, 2.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        PromoWorld p;
        p.Version(c.ver);
        p.List({PromoWorld::Entry("com.velmora.tidepool", "Tide Pool Tiles", 0, 0),
                PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 1, 1)});
        p.Launch();
        ASSERT_TRUE(p.RunUntilDone());
        EXPECT_TRUE(p.world.Logged(c.logged));
        EXPECT_EQ(p.server->Requests("/GetListApp.php"), c.listRequests);
        EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat(DataManager::KEY_VERSION), c.stored);
        const bool downloaded = c.listRequests > 0;
        EXPECT_EQ(PromoWorld::CountMG(), downloaded ? 2 : 17);
        EXPECT_EQ(SettingsStore::Get().GetString(DataManager::KEY_DATA),
                  downloaded ? p.ServedList() : BuiltInAppList::Text());
    }
}

TEST(PromoServerCheck, DownloadedListIsKeptAndTheNextLaunchTakesThePreviousVersionPath) {
    PromoWorld p;
    p.Version("3.0");
    p.List({PromoWorld::Entry("com.velmora.tidepool", "Tide Pool Tiles", 0, 0),
            PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 1, 1)});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    ASSERT_TRUE(p.world.Logged("--- Go here for update"));

    p.Relaunch();  // the same server answer
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_TRUE(p.world.Logged("--- Go here for previous version"));
    EXPECT_FALSE(p.world.Logged("--- Go here for update"));
    EXPECT_EQ(p.server->Requests("/GetListApp.php"), 1) << "only the first launch fetched it";
    EXPECT_EQ(PromoWorld::CountMG(), 2) << "the stored server list is in use";
    EXPECT_EQ(PromoWorld::CountAG(), 1);
    EXPECT_EQ(SettingsStore::Get().GetString(DataManager::KEY_FIRST_TIME), "No");
}

TEST(PromoServerCheck, AStoredVersionBeyondAnyListCountsAsAbsent) {
    PromoWorld p;
    SettingsStore::Get().SetString(DataManager::KEY_FIRST_TIME, "No");
    SettingsStore::Get().SetFloat(DataManager::KEY_VERSION, FLT_MAX);  // left by "ver": 1e39
    p.Version("3.0");
    p.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0)});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_TRUE(p.world.Logged("--- Go here for update"));
    EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat(DataManager::KEY_VERSION), 3.0f);
}

TEST(PromoServerCheck, OverlongTextsAreCutBeforeTheListIsStored) {
    PromoWorld p;
    p.Version("3.0");
    json own = PromoWorld::Entry(PromoWorld::Own(), std::string(100'000, 'N'), 0, 0);
    own["description"] = std::string(200'000, 'D');
    own["version"] = std::string(1'000'000, '9');
    own["version_code"] = std::string(100, '7');  // a cut number would be another number
    json other = PromoWorld::Entry(std::string(300, 'p'), "Too long a package", 1, 1);
    other["icon_url"] = "https://cdn.velmora.example/" + std::string(5000, 'a') + ".png";
    p.List({own, other, PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0)});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_TRUE(p.world.Logged("ControllerServer: 6 texts of the list were too long and were cut"));

    const std::string stored = DataManager::GetClientDataListApp();
    EXPECT_LT(stored.size(), 4000u) << "the cut list is what reaches the store";
    auto doc = json::parse(stored);
    ASSERT_EQ(doc["data"].size(), 3u);
    EXPECT_EQ(doc["data"][0]["name"], std::string(OutsideText::kName, 'N'));
    EXPECT_EQ(doc["data"][0]["description"], std::string(OutsideText::kLine, 'D'));
    EXPECT_EQ(doc["data"][0]["version_code"], "");
    EXPECT_EQ(doc["data"][1]["package"], "") << "never cut into another package";
    EXPECT_EQ(doc["data"][1]["icon_url"], "");
    EXPECT_EQ(doc["data"][2], PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0));

    EXPECT_EQ(PromoWorld::Server().m_strServerVersion_AND, std::string(OutsideText::kVersion, '9'));
    EXPECT_EQ(PromoWorld::Server().m_iServerVersionCode_AND, 1) << "the code stays at its start";
    ASSERT_EQ(PromoWorld::CountMG(), 3);
    EXPECT_EQ(PromoWorld::MG(0).strDescription.size(), OutsideText::kLine);
    EXPECT_EQ(PromoWorld::MG(1).strPack, "");

    // A list of sane lengths is stored exactly as it came.
    PromoWorld q;
    q.Version("3.0");
    q.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0)});
    q.Launch();
    ASSERT_TRUE(q.RunUntilDone());
    EXPECT_EQ(DataManager::GetClientDataListApp(), q.ServedList());
}

TEST(PromoServerCheck, NullEntriesAreSkippedAndTheOwnEntryIsOnlyAMoreGame) {
    PromoWorld p;
    p.Version("3.0");
    p.List({PromoWorld::Entry(PromoWorld::Own(), "Velmora Jewels", 1, 1),
            PromoWorld::Entry("null", "Retired", 1, 1),
            PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 1, 1),
            PromoWorld::Entry("com.velmora.mosaic", "Mosaic Garden", 0, 1)});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());

    ASSERT_EQ(PromoWorld::CountMG(), 3);
    EXPECT_EQ(PromoWorld::MG(0).strPack, PromoWorld::Own());
    EXPECT_EQ(PromoWorld::MG(1).strPack, "com.velmora.orchard");
    EXPECT_EQ(PromoWorld::MG(2).strPack, "com.velmora.mosaic");
    ASSERT_EQ(PromoWorld::CountAG(), 1);
    EXPECT_EQ(PromoWorld::AG(0).strPack, "com.velmora.orchard");
    ASSERT_EQ(PromoWorld::CountNAV(), 2);
    EXPECT_EQ(PromoWorld::NAV(0).strPack, "com.velmora.orchard");
    EXPECT_EQ(PromoWorld::NAV(1).strPack, "com.velmora.mosaic");
}

TEST(PromoServerCheck, OwnEntryCarriesTheNewestVersion) {
    struct Case {
        const char* name;
        json version;      // null: member left out
        json versionCode;  // null: member left out
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"both given", "1.2.0", "7", "1.2.0", 7}, {"no version text", nullptr, "7", "1.1.01", 7},
        {"code as a number", "2.0", 9, "2.0", 9}, {"the null marks", "null", "null", "1.1.01", 1},
        {"empty texts", "", "", "1.1.01", 1},     {"nothing", nullptr, nullptr, "1.1.01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoWorld p;
        p.Version("3.0");
        json own = PromoWorld::Entry(PromoWorld::Own(), "Velmora Jewels", 0, 0);
        if (!c.version.is_null()) own["version"] = c.version;
        if (!c.versionCode.is_null()) own["version_code"] = c.versionCode;
        // Another app's version members are not ours.
        json other = PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0);
        other["version"] = "9.9";
        other["version_code"] = "99";
        p.List({other, own});
        p.Launch();
        ASSERT_TRUE(p.RunUntilDone());
        EXPECT_EQ(PromoWorld::Server().m_strServerVersion_AND, c.text);
        EXPECT_EQ(PromoWorld::Server().m_iServerVersionCode_AND, c.code);
    }
}

TEST(PromoServerCheck, PicturesFillTheirItemsAndAFailedOneGetsTheDefault) {
    PromoWorld p;
    p.Version("3.0");
    p.Picture("icon_a.png", 1);
    p.Picture("ss_a.png", 2);
    p.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 1, 0,
                              p.PictureUrl("icon_a.png"), p.PictureUrl("ss_a.png")),
            PromoWorld::Entry("com.velmora.mosaic", "Mosaic Garden", 0, 0,
                              p.PictureUrl("icon_missing.png"))});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());

    const int fallback = PromoWorld::Server().m_spriteDefault;
    ASSERT_GE(fallback, 0);
    const MGAppItemInfo& good = PromoWorld::MG(0);
    ASSERT_NE(good.spriteIcon, fallback);
    const Picture* icon = PictureBank::Get().At(good.spriteIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 128);
    EXPECT_EQ(icon->h, 128);
    EXPECT_EQ(icon->pixelsPerUnit, 100.0f);
    EXPECT_EQ(icon->pivotX, 0.5f);
    EXPECT_EQ(icon->pivotY, 0.5f);
    EXPECT_NE(PromoWorld::AG(0).spriteSS, fallback);

    const MGAppItemInfo& failed = PromoWorld::MG(1);
    EXPECT_EQ(failed.spriteIcon, fallback);
    EXPECT_EQ(failed.strName, "Mosaic Garden");
    EXPECT_EQ(failed.strDescription, "Mosaic Garden in one line");
    EXPECT_EQ(failed.strPack, "com.velmora.mosaic");
}

// The answers that must end in the failure paths: the version check falls back on the
// stored list, a failed list leaves every catalogue out for this run.
TEST(PromoServerCheck, BrokenHugeAndStallingAnswersEndInTheFailurePaths) {
    enum class Bad { Malformed, Huge, Stall, Missing };
    struct Case {
        const char* name;
        const char* path;  // the request that goes wrong
        Bad bad;
        bool listFails;  // else the version check fails
    };
    const Case cases[] = {
        {"version not JSON", "/GetVersion.php", Bad::Malformed, false},
        {"version of 50 MiB", "/GetVersion.php", Bad::Huge, false},
        {"version stalls", "/GetVersion.php", Bad::Stall, false},
        {"version missing", "/GetVersion.php", Bad::Missing, false},
        {"list not JSON", "/GetListApp.php", Bad::Malformed, true},
        {"list of 50 MiB", "/GetListApp.php", Bad::Huge, true},
        {"list stalls", "/GetListApp.php", Bad::Stall, true},
        {"list missing", "/GetListApp.php", Bad::Missing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoWorld p(PromoWorld::Quick());
        p.Version("3.0");
        p.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 1, 1)});
        const std::string path = c.path;
        const Bad bad = c.bad;
        p.server->SetHook(
            [&p, path, bad](const std::string& asked) -> std::optional<server::Answer> {
                if (asked != path) return std::nullopt;
                server::Answer a;
                switch (bad) {
                    case Bad::Malformed:
                        a.body = "{\"version\": {\"ver\": 3.0";
                        break;
                    case Bad::Huge:
                        a.streamBytes = std::size_t(50) << 20;
                        break;
                    case Bad::Stall:
                        p.gate.Wait();
                        break;
                    case Bad::Missing:
                        a.status = 404;
                        a.body = "gone";
                        break;
                }
                return a;
            });
        p.Launch();
        ASSERT_TRUE(p.RunUntilDone());
        EXPECT_EQ(p.world.Logged("Error when request data from server!"), c.listFails);
        // The built-in list stored on this first launch is untouched either way.
        EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat(DataManager::KEY_VERSION), 2.9f);
        EXPECT_EQ(SettingsStore::Get().GetString(DataManager::KEY_DATA), BuiltInAppList::Text());
        if (c.listFails) {
            EXPECT_EQ(PromoWorld::CountMG(), 0) << "no catalogue in this run";
            EXPECT_EQ(PromoWorld::CountAG(), 0);
            EXPECT_EQ(PromoWorld::CountNAV(), 0);
            EXPECT_FALSE(p.world.Logged("Create AG: 0"));
        } else {
            EXPECT_EQ(PromoWorld::CountMG(), 17) << "the stored list is used";
            EXPECT_EQ(p.server->Requests("/GetListApp.php"), 0);
        }
    }
}

TEST(PromoServerCheck, FramesRunOnWhileTheServerSitsOnARequest) {
    PromoWorld p;  // the ordinary limits: nothing times out while the test holds the answer
    p.Version("3.0");
    p.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0)});
    p.server->SetHook([&p](const std::string& asked) -> std::optional<server::Answer> {
        if (asked == "/GetListApp.php") p.gate.Wait();
        return std::nullopt;  // then the file as usual
    });
    p.Launch();
    ASSERT_TRUE(p.StepUntil([&] { return p.gate.Entered() == 1; }));
    const auto frame = Time::frameCount;
    p.world.Step(60);
    EXPECT_EQ(Time::frameCount, frame + 60);
    EXPECT_FALSE(PromoWorld::Server().CheckDone()) << "the answer is still held";
    EXPECT_EQ(PromoWorld::CountMG(), 0);

    p.gate.Open();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_EQ(PromoWorld::CountMG(), 1);
}

TEST(PromoServerCheck, ClearedStoreStoresTheBuiltInListAgain) {
    PromoWorld p;
    p.Version("3.0");
    p.List({PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0)});
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    ASSERT_FLOAT_EQ(DataManager::GetClientVersion(), 3.0f);

    SettingsStore::Get().DeleteAll();
    p.server->Stop();
    p.Relaunch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_FLOAT_EQ(DataManager::GetClientVersion(), 2.9f);
    EXPECT_EQ(PromoWorld::CountMG(), 17);
}

TEST(PromoDataManager, StoredListAndVersion) {
    test::TestWorld w;
    EXPECT_EQ(DataManager::GetClientVersion(), 0.0f) << "0 for display when absent";
    EXPECT_TRUE(DataManager::CompareVersionApp(1.5f)) << "1 for the comparison when absent";
    EXPECT_FALSE(DataManager::CompareVersionApp(1.0f));
    EXPECT_EQ(DataManager::GetClientDataListApp(), "");
    DataManager::SaveServerData2Client(3.5f, "{\"data\":[]}");
    EXPECT_FLOAT_EQ(DataManager::GetClientVersion(), 3.5f);
    EXPECT_EQ(DataManager::GetClientDataListApp(), "{\"data\":[]}");
    EXPECT_FALSE(DataManager::CompareVersionApp(3.5f));
    EXPECT_TRUE(DataManager::CompareVersionApp(3.6f));
}

TEST(PromoBuiltInList, SeventeenEntriesOfWhichTheLastFourArePromoted) {
    json list = json::parse(BuiltInAppList::Text("https://games.example/api/"));
    const json& data = list.at("data");
    ASSERT_EQ(data.size(), 17u);
    for (std::size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(i);
        const json& e = data[i];
        const bool promoted = i >= 13;
        EXPECT_EQ(e.at("index"), std::to_string(i + 1));
        EXPECT_EQ(e.at("ads_power"), promoted ? "1" : "0");
        EXPECT_EQ(e.at("ads_native"), promoted ? "1" : "0");
        EXPECT_EQ(
            e.at("icon_url").get<std::string>().rfind("https://games.example/api/pictures/", 0),
            0u);
        EXPECT_EQ(e.at("ss_url") == "no", !promoted);
        EXPECT_FALSE(e.at("name").get<std::string>().empty());
        EXPECT_FALSE(e.at("description").get<std::string>().empty());
        EXPECT_TRUE(PromoAddress::IsStorePackage(e.at("package").get<std::string>()));
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A build (or a setting) without a server address: the game asks nothing of the network,
// writes no failure, and the panels show each app's built-in picture, not the grey card.
TEST(PromoOffline, WithoutAServerAddressNothingIsAskedAndTheBuiltInPicturesShow) {
    test::FakePromoWorld p;
    PlatformSettings::Current().serverUrl = "";
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_TRUE(p.web.requests.empty()) << p.web.requests.front();
    ASSERT_EQ(test::PromoWorld::CountMG(), 17);
    ASSERT_EQ(test::PromoWorld::CountAG(), 4);
    std::set<int> icons;
    for (int i = 0; i < 17; ++i) {
        const auto& item = test::PromoWorld::MG(i);
        EXPECT_NE(item.spriteIcon, PromoArt::DefaultPicture()) << item.strName;
        EXPECT_EQ(item.spriteIcon, PromoArt::AppPicture(item.strName, false)) << item.strName;
        icons.insert(item.spriteIcon);
    }
    EXPECT_EQ(icons.size(), 17u) << "every app has a picture of its own";
    const auto& promoted = test::PromoWorld::AG(0);
    EXPECT_EQ(promoted.spriteSS, PromoArt::AppPicture(promoted.strName, true));
    // Painted when a panel first shows them, not while the list loads.
    EXPECT_TRUE(PictureBank::Get().Released(promoted.spriteSS));
    EXPECT_TRUE(PictureBank::Get().Released(test::PromoWorld::MG(0).spriteIcon));
    const Picture* wide = PictureBank::Get().At(promoted.spriteSS);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->w, 2 * wide->h) << "the promotions' screenshot shape";
    EXPECT_EQ(wide->px.size(), std::size_t(wide->w) * std::size_t(wide->h));
    EXPECT_FALSE(PictureBank::Get().Released(promoted.spriteSS));
    for (const std::string& line : p.world.LogLines()) {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace velmora
