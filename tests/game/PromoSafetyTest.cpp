#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PromoTestWorld.h"
#include "progress/UiKit.h"
#include "promo/AdsGameController.h"
#include "promo/AdsNativeGameController.h"
#include "promo/MGItemManager.h"
#include "promo/MoreGameController.h"
#include "promo/PromoAddress.h"
#include "promo/PromoArt.h"
#include "promo/PromoPanels.h"

namespace velmora {
namespace {

using test::FakePromoWorld;
using test::json;
using test::PromoWorld;

// Package names from the network that must never reach a store address.
const std::vector<std::string>& HostilePackages() {
    static const std::vector<std::string> names = {
        "com.velmora evil",            // a space
        "com.velmora.\"x",             // a quote
        "com.velmora/../../x",         // a slash
        "https://evil.example/app",    // a whole address
        "javascript:alert(1)",         // another scheme
        "com.velmora.x&id=other",      // a second parameter
        "com.velmora.x\nLocation: y",  // a line break
        "..",                          // no name at all, a path upwards
        "com..velmora",                // an empty name between the dots
        ".velmora",                    // a leading dot
        "com.velmora.",                // a trailing dot
        "x",                           // too short
        std::string(256, 'a'),         // too long
        "",
    };
    return names;
}

TEST(PromoSafety, StorePackageNamesTable) {
    struct Case {
        std::string name;
        bool ok;
    };
    std::vector<Case> cases = {{"com.velmora.jewels", true},
                               {"a_b.C9", true},
                               {"ab", true},
                               {std::string(255, 'a'), true}};
    for (const auto& bad : HostilePackages()) cases.push_back({bad, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PromoAddress::IsStorePackage(c.name), c.ok);
    }
}

TEST(PromoSafety, PictureAddressesTable) {
    const std::string server = "http://127.0.0.1:8080/";
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://cdn.velmora.example/icon.png", true},
        {"HTTPS://cdn.velmora.example/icon.png", true},
        {"http://127.0.0.1:8080/pictures/icon.png", true},  // the configured server itself
        {"HTTP://127.0.0.1:8080/pictures/icon.png", true},
        {"http://127.0.0.1:8081/pictures/icon.png", false},  // another port
        {"http://127.0.0.1/pictures/icon.png", false},
        {"http://cdn.velmora.example/icon.png", false},  // plain http elsewhere
        {"http://127.0.0.1:8080@evil.example/icon.png", false},
        {"http://127.0.0.1:8080.evil.example/icon.png", false},
        {"http://127.0.0.1:8080\\@evil.example/icon.png", false},
        {"https://user:pass@cdn.velmora.example/icon.png", false},
        {"file:///etc/passwd", false},
        {"ftp://cdn.velmora.example/icon.png", false},
        {"data:image/png;base64,AAAA", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.velmora.jewels", false},
        {"//cdn.velmora.example/icon.png", false},
        {"https://cdn.velmora.example/a b.png", false},
        {"no", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PromoAddress::PictureAllowed(c.url, server), c.ok);
    }
    EXPECT_EQ(PromoAddress::Origin("http://127.0.0.1:8080/api/"), "http://127.0.0.1:8080");
    EXPECT_EQ(PromoAddress::Origin("HTTPS://Games.Example"), "https://games.example");
    EXPECT_EQ(PromoAddress::Origin("http://me@127.0.0.1:8080/"), "");
    EXPECT_EQ(PromoAddress::Origin("file:///srv/"), "");
}

// Every kind of go button with a hostile package: nothing reaches the open-address call,
// and a proper package beside them still opens.
TEST(PromoSafety, HostilePackagesNeverReachTheOpenAddressCall) {
    FakePromoWorld p;
    std::vector<json> entries;
    for (const auto& bad : HostilePackages())
        entries.push_back(PromoWorld::Entry(bad, "Bad", 1, 1, "no", "no"));
    entries.push_back(PromoWorld::Entry("com.velmora.orchard", "Orchard Rush", 0, 0));
    p.Serve("3.0", entries);
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    const int hostile = static_cast<int>(HostilePackages().size());
    ASSERT_EQ(PromoWorld::CountMG(), hostile + 1);
    ASSERT_EQ(PromoWorld::CountAG(), hostile);
    {
        Engine::AwakeBatch batch;
        BuildPromotionPanels(ui::CanvasRoot("Canvas", 0));
    }
    p.world.Step();

    MoreGameController::Instance->OpenMoreGame();
    std::vector<MGItemManager*> items;
    MoreGameController::Instance->m_pRectContent->GetAllInChildren(items);
    ASSERT_EQ(static_cast<int>(items.size()), hostile + 1);
    for (int i = 0; i < hostile; ++i) items[i]->OnClickItem();
    auto* native = Engine::Get().Find("AdsNative")->Get<AdsNativeGameController>();
    for (int i = 0; i < 50; ++i) {
        AdsGameController::Instance->OpenAdsGame();
        AdsGameController::Instance->OnClickBtn_Yes();
        native->OpenAdsGame();
        native->OnClickBtn_Yes();
    }
    EXPECT_TRUE(p.device.opened.empty());
    EXPECT_EQ(p.device.refused, 0) << "refused before the system was ever asked";
    EXPECT_TRUE(
        p.world.Logged("MGItemManager: not a store package name (0 characters), nothing opened"));

    items[hostile]->OnClickItem();
    ASSERT_EQ(p.device.opened.size(), 1u);
    EXPECT_EQ(p.device.opened[0], "market://details?id=com.velmora.orchard");
}

TEST(PromoSafety, PicturesOnlyComeFromHttpsOrTheGamesServer) {
    FakePromoWorld p;  // the server is https://games.test/api/
    const std::vector<std::string> refused = {
        "file:///etc/passwd",          "ftp://cdn.test/a.png",    "http://cdn.test/a.png",
        "http://games.test/api/a.png",  // our host, but not our scheme
        "javascript:alert(1)",         "https://cdn.test/a b.png"};
    const std::vector<std::string> fetched = {"https://cdn.test/ok.png",
                                              "https://games.test/api/pictures/ok.png"};
    std::vector<json> entries;
    for (const auto& url : refused)
        entries.push_back(PromoWorld::Entry("com.velmora.refused", "Refused", 1, 0, url, url));
    for (const auto& url : fetched) {
        entries.push_back(PromoWorld::Entry("com.velmora.fetched", "Fetched", 0, 0, url));
        p.web.SetPicture(url, FakePromoWorld::Pixels(4, 4, MakeRgba(1, 2, 3)));
    }
    p.Serve("3.0", entries);
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());

    for (const auto& url : refused) EXPECT_EQ(p.web.CountRequests(url), 0) << url;
    for (const auto& url : fetched) EXPECT_EQ(p.web.CountRequests(url), 1) << url;
    const int fallback = PromoWorld::Server().m_spriteDefault;
    for (std::size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(PromoWorld::MG(int(i)).spriteIcon, fallback);
        EXPECT_EQ(PromoWorld::MG(int(i)).strName, "Refused") << "the texts stay";
        EXPECT_EQ(PromoWorld::AG(int(i)).spriteSS, fallback);
    }
    EXPECT_NE(PromoWorld::MG(int(refused.size())).spriteIcon, fallback);
}

TEST(PromoSafety, AListCannotMakeTheGameHoldMoreThanARealOne) {
    FakePromoWorld p;
    std::vector<json> entries;
    for (int i = 0; i < ControllerServer::kMaxEntries + 50; ++i)
        entries.push_back(PromoWorld::Entry("com.velmora.app" + std::to_string(i), "App", 0, 0));
    // The first entry's icon is wider than any icon the studio makes.
    entries[0]["icon_url"] = "https://cdn.test/wide.png";
    p.web.SetPicture("https://cdn.test/wide.png",
                     FakePromoWorld::Pixels(ControllerServer::kMaxPictureSide + 1, 2, 0));
    p.Serve("3.0", entries);
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_EQ(PromoWorld::CountMG(), ControllerServer::kMaxEntries);
    EXPECT_TRUE(
        p.world.Logged("ControllerServer: the list has 150 entries, only the first 100 are used"));
    EXPECT_EQ(PromoWorld::MG(0).spriteIcon, PromoWorld::Server().m_spriteDefault);
    EXPECT_EQ(PromoWorld::MG(0).strPack, "com.velmora.app0");
}

TEST(PromoSafety, ManyUsesOfOnePictureAreOneDownloadKeptAtTheSizesShown) {
    // 99 promoted entries whose icon and banner are one picture of 1024 x 1024: each was
    // downloaded once per catalogue and kept whole three times (1.3 GB for the list).
    FakePromoWorld p;
    const std::string url = "https://cdn.test/big.png";
    p.web.SetPicture(url, FakePromoWorld::Pixels(1024, 1024, MakeRgba(200, 10, 10)));
    std::vector<json> entries;
    for (int i = 0; i < 99; ++i)
        entries.push_back(
            PromoWorld::Entry("com.velmora.app" + std::to_string(i), "App", 1, 1, url, url));
    p.Serve("3.0", entries);
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_EQ(p.web.CountRequests(url), 1);
    ASSERT_EQ(PromoWorld::CountMG(), 99);
    const Picture* icon = PictureBank::Get().At(PromoWorld::MG(0).spriteIcon);
    const Picture* banner = PictureBank::Get().At(PromoWorld::AG(0).spriteSS);
    ASSERT_TRUE(icon && banner);
    EXPECT_EQ(icon->w, ControllerServer::kIconSide);
    EXPECT_EQ(icon->h, ControllerServer::kIconSide);
    EXPECT_EQ(icon->px[0], MakeRgba(200, 10, 10)) << "scaled, not cropped";
    EXPECT_EQ(banner->w, 1024);
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(PromoWorld::MG(i).spriteIcon, PromoWorld::MG(0).spriteIcon);
        EXPECT_EQ(PromoWorld::AG(i).spriteSS, PromoWorld::AG(0).spriteSS);
        EXPECT_EQ(PromoWorld::NAV(i).spriteSS, PromoWorld::AG(0).spriteSS);
    }
    EXPECT_EQ(PromoWorld::Server().PictureBytes(), (1024u * 1024u + 256u * 256u) * 4u);
}

TEST(PromoSafety, PicturesBeyondTheBudgetShowTheDefault) {
    FakePromoWorld p;
    std::vector<json> entries;
    for (int i = 0; i < 12; ++i) {
        const std::string url = "https://cdn.test/b" + std::to_string(i) + ".png";
        p.web.SetPicture(url, FakePromoWorld::Pixels(1024, 1024, MakeRgba(0, 0, 200)));
        entries.push_back(
            PromoWorld::Entry("com.velmora.app" + std::to_string(i), "App", 1, 0, "no", url));
    }
    p.Serve("3.0", entries);
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    EXPECT_LE(PromoWorld::Server().PictureBytes(), ControllerServer::kPictureBudgetBytes);
    int defaults = 0;
    for (const auto& item : AGAssetsStorage::Instance->m_pStructItem)
        defaults += item.spriteSS == PromoWorld::Server().m_spriteDefault;
    EXPECT_EQ(defaults, 12 - int(ControllerServer::kPictureBudgetBytes / (1024 * 1024 * 4)));
    EXPECT_TRUE(p.world.Logged(
        "ControllerServer: the promotion pictures are over their budget of 32 MB, the rest show "
        "the default"))
        << "said once";
}

}  // namespace
}  // namespace velmora
