/*
 * Drives the more-games list, the full promotion panel and the native block over catalogues that
 * are mostly served by a fake web client. A launch fetches the version and the app list, downloads
 * the pictures into the PictureBank and fills the catalogues read here as MG, AG and NAV; the
 * panels take their content from these when they open. The tests therefore finish the launch
 * first, then build the panels, then step the world once before using them. Results are read from
 * the panels' shared Instance pointers, the click count, the links opened on the device and the
 * quit count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "PromoTestWorld.h"
#include "progress/TarvelBtnInfoScene.h"
#include "progress/UiKit.h"
#include "promo/AdsGameController.h"
#include "promo/AdsNativeGameController.h"
#include "promo/DemoControllerBtn.h"
#include "promo/MGItemManager.h"
#include "promo/MoreGameController.h"
#include "promo/PromoArt.h"
#include "promo/PromoPanels.h"

namespace velmora {
namespace {

using test::FakePromoWorld;
using test::json;
using test::PromoWorld;

// The panels on a canvas of their own, over catalogues the test fills through the fake
// web client: four promoted apps with pictures, this app's own entry and two more.
struct PromoPanels : ::testing::Test {
    FakePromoWorld p;
    GameObject* canvas = nullptr;
    std::vector<int> pictures;  // bank ids of the promoted apps' downloaded pictures

    // Own and Tide Pool Tiles carry 0 for both flags and show up only in the more-games list. The
    // four promo entries carry 1 for both, which also makes them candidates for the promotion
    // panel and the native block. That gives 6 rows in the list and 4 apps to promote.
    void SetUp() override {
        std::vector<json> entries = {
            PromoWorld::Entry(PromoWorld::Own(), "Velmora Jewels", 0, 0,
                              "https://cdn.test/own.png"),
            PromoWorld::Entry("com.velmora.tidepool", "Tide Pool Tiles", 0, 0,
                              "https://cdn.test/tide.png"),
        };
        for (int i = 0; i < 4; ++i) {
            std::string k = std::to_string(i);
            entries.push_back(PromoWorld::Entry("com.velmora.promo" + k, "Promo " + k, 1, 1,
                                                "https://cdn.test/i" + k + ".png",
                                                "https://cdn.test/s" + k + ".png"));
            // Widths of 40 to 43 and different red values keep the four pictures distinct. They
            // are registered before Launch so that the client can answer as soon as a download
            // asks for them.
            p.web.SetPicture("https://cdn.test/s" + k + ".png",
                             FakePromoWorld::Pixels(40 + i, 20, MakeRgba(10 * i, 0, 0)));
        }
        p.Serve("3.0", entries);
        p.Launch();
        // The picture ids copied below are set by the downloads, so the launch has to be complete
        // before they are read.
        ASSERT_TRUE(p.RunUntilDone());
        // pictures[i] belongs to AG(i), so the index of a shown app also finds the picture it must
        // show.
        for (int i = 0; i < 4; ++i) pictures.push_back(PromoWorld::AG(i).spriteSS);
    }

    // The batch ends with this function, so it is closed before a caller takes the first world
    // step.
    void Build() {
        Engine::AwakeBatch batch;
        canvas = ui::CanvasRoot("TestCanvas", 0);
        BuildPromotionPanels(canvas);
    }
    void BuildAndStart() {
        Build();
        p.world.Step();  // Start: the more-games panel hides itself, the update check runs
    }
    // A running total for the whole test, launch and build included, so tests note it beforehand
    // and compare the difference.
    int Clicks() const { return p.probe.Heard("click"); }
    static GameObject* Find(const char* name) { return Engine::Get().Find(name); }
};

TEST_F(PromoPanels, MoreGamesListBeginsHiddenAndOpensWithEveryItem) {
    BuildAndStart();
    MoreGameController& mg = *MoreGameController::Instance;
    ASSERT_EQ(mg.arrObjComponent.size(), 2u);
    for (auto& o : mg.arrObjComponent) EXPECT_FALSE(o->activeSelf());

    mg.OpenMoreGame();
    for (auto& o : mg.arrObjComponent) EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(mg.ItemCount(), 6) << "this app's own entry is listed too";
    // Each row adds 170 to a fixed 110, so 6 rows give 1130. The scroll view must get the same
    // height, or its range would not match the rows.
    EXPECT_EQ(mg.ContentHeight(), 6 * 170 + 110);
    EXPECT_EQ(mg.m_pScrollView->contentHeight, 6 * 170 + 110);
    // The served version is "3.0"; the shown number drops the trailing zero, while 2.9 in the
    // built-in list keeps its fraction.
    EXPECT_EQ(mg.m_txVersion->text, "Version 3");

    std::vector<MGItemManager*> items;
    mg.m_pRectContent->GetAllInChildren(items);
    ASSERT_EQ(items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const MGAppItemInfo& info = PromoWorld::MG(i);
        EXPECT_EQ(items[i]->m_txName->text, info.strName);
        EXPECT_EQ(items[i]->m_txDescription->text, info.strDescription);
        EXPECT_EQ(items[i]->m_strPackage, info.strPack);
        EXPECT_EQ(items[i]->m_ImgIcon->picture, info.spriteIcon);
        if (i > 0) {
            // The y axis points up, so a later row must have a smaller y than the one before it.
            EXPECT_LT(items[i]->owner()->transform.localPosition.y,
                      items[i - 1]->owner()->transform.localPosition.y);
        }
    }

    mg.OpenMoreGame();  // reopening replaces the rows rather than adding to them
    p.world.Step();
    EXPECT_EQ(mg.ItemCount(), 6);
    // The children are counted besides ItemCount because old rows left under the content would not
    // have to show in the panel's own count.
    EXPECT_EQ(mg.m_pRectContent->children().size(), 6u);
    mg.DisableMoreGame();
    for (auto& o : mg.arrObjComponent) EXPECT_FALSE(o->activeSelf());
}

TEST(PromoMoreGames, SeventeenBuiltInItemsMakeTheListThreeThousandHigh) {
    test::PromoWorld p;
    // With no server to answer, the launch falls back on the built-in list, version 2.9. Its 17
    // rows give 17 * 170 + 110 = 3000.
    p.server->Stop();
    p.Launch();
    ASSERT_TRUE(p.RunUntilDone());
    {
        Engine::AwakeBatch batch;
        BuildMoreGamesPanel(ui::CanvasRoot("Canvas", 0));
    }
    p.world.Step();
    // Goes through the hook rather than the controller, so it also proves that building the panel
    // connected the two.
    ServicesHooks::Get().OpenMoreGame();  // the home screen's more-games button
    MoreGameController& mg = *MoreGameController::Instance;
    EXPECT_EQ(mg.ItemCount(), 17);
    EXPECT_EQ(mg.ContentHeight(), 3000.0f);
    EXPECT_EQ(mg.m_txVersion->text, "Version 2.9");
    EXPECT_TRUE(mg.arrObjComponent[1]->activeInHierarchy());
}

TEST_F(PromoPanels, ItemTextsWhileItsDownloadRuns) {
    struct Case {
        int icon;
        const char* name;
        const char* shownName;
        bool iconReplaced;
    };
    // Icon and name are handled apart from each other: an icon of -1 leaves the template's picture
    // in place, and an empty name shows the loading text. All four pairings are tried so that
    // neither can depend on the other.
    const Case cases[] = {
        {-1, "", MGItemManager::kLoadingName, false},
        {-1, "Orchard Rush", "Orchard Rush", false},
        {PromoArt::BadgePicture(), "", MGItemManager::kLoadingName, true},
        {PromoArt::BadgePicture(), "Orchard Rush", "Orchard Rush", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName);
        // A fresh copy for each case, since a picture set by an earlier case would otherwise pass
        // for the template's own.
        GameObject* item = Instantiate(MGItemTemplate(), nullptr, {});
        auto* m = item->Get<MGItemManager>();
        const int before = m->m_ImgIcon->picture;
        m->SetItemInfo(0, c.icon, c.name, "desc", "com.velmora.orchard");
        EXPECT_EQ(m->m_txName->text, c.shownName);
        EXPECT_EQ(m->m_txDescription->text, "desc");
        EXPECT_EQ(m->m_strPackage, "com.velmora.orchard");
        EXPECT_EQ(m->m_ImgIcon->picture, c.iconReplaced ? c.icon : before);
        Destroy(item);
    }
}

TEST_F(PromoPanels, ItemClickOpensTheStorePageOfItsApp) {
    BuildAndStart();
    MoreGameController::Instance->OpenMoreGame();
    std::vector<MGItemManager*> items;
    MoreGameController::Instance->m_pRectContent->GetAllInChildren(items);
    ASSERT_EQ(items.size(), 6u);
    const int clicks = Clicks();
    // Rows follow the order of the served entries, so index 1 is Tide Pool Tiles and index 0 is
    // this app itself. The click goes through the row's button, which checks its wiring as well.
    items[1]->owner()->Get<UiButton>()->Click();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(p.world.Logged("CLick Android"));
    ASSERT_EQ(p.device.opened.size(), 1u);
    EXPECT_EQ(p.device.opened[0], "market://details?id=com.velmora.tidepool");
}

TEST_F(PromoPanels, RowsScrolledOutOfTheViewTakeNoTaps) {
    BuildAndStart();
    MoreGameController& mg = *MoreGameController::Instance;
    mg.OpenMoreGame();
    p.world.Step();
    std::vector<MGItemManager*> items;
    mg.m_pRectContent->GetAllInChildren(items);
    ASSERT_EQ(items.size(), 6u);
    // At the top of the list the third row hangs below the view, under the panel's edge.
    ASSERT_TRUE(items[2]->owner()->Get<UiImage>()->Contains({0, -370}));
    // The row's rectangle does contain this point, as just asserted, so only the clipping by the
    // view can keep the tap from opening its store page.
    p.world.TapCanvas({0, -370});
    EXPECT_TRUE(p.device.opened.empty());

    // Scrolled down, the second row stands behind the native block's go button.
    mg.m_pScrollView->SetVerticalPosition(0.5f);
    auto* go = Find("AdsNative")->Find("Yes")->Get<UiImage>();
    const Vec2 at = go->CanvasCenter();
    // Proves that the row and the go button really overlap here; without that, the single opened
    // link below would say nothing about which of them takes the tap.
    ASSERT_TRUE(items[1]->owner()->Get<UiImage>()->Contains(at));
    p.world.TapCanvas(at);
    auto* native = Find("AdsNative")->Get<AdsNativeGameController>();
    ASSERT_EQ(p.device.opened.size(), 1u);
    EXPECT_EQ(p.device.opened[0], "market://details?id=" + native->m_strPackName);

    // Inside the view a tap opens the row it lands on.
    mg.m_pScrollView->SetVerticalPosition(0);
    p.world.TapCanvas(items[0]->owner()->Get<UiImage>()->CanvasCenter());
    ASSERT_EQ(p.device.opened.size(), 2u);
    EXPECT_EQ(p.device.opened[1], "market://details?id=" + PromoWorld::Own());
}

TEST_F(PromoPanels, PromotionFromTheHomeButtonPlaysTwoClicksAndShowsAPromotedApp) {
    BuildAndStart();
    AdsGameController& ads = *AdsGameController::Instance;
    EXPECT_FALSE(ads.objAdsGameComponent->activeSelf());
    TarvelBtnInfoScene* buttons =
        &GameObject::Create("Buttons")->AddComponent<TarvelBtnInfoScene>();
    const int clicks = Clicks();
    // Takes the same path as a player: the button's handler plays its click, then opens the panel,
    // which plays another.
    buttons->OnClickButton_AdsGame();
    EXPECT_EQ(Clicks(), clicks + 2) << "the home button's click and the panel's own";
    EXPECT_TRUE(ads.objAdsGameComponent->activeSelf());

    // Looks the shown app up by package because the choice is random. It stays -1 if the panel
    // shows something outside the promoted apps, and the assertion then stops the test before the
    // index is used.
    int shown = -1;
    for (int i = 0; i < 4; ++i)
        if (PromoWorld::AG(i).strPack == ads.m_strPackName) shown = i;
    ASSERT_GE(shown, 0) << "a promoted app, never this one or a plain more-game";
    EXPECT_EQ(ads.m_strName, PromoWorld::AG(shown).strName);
    EXPECT_EQ(ads.m_ImgSS->picture, pictures[shown]);

    ads.OnClickBtn_Yes();
    ASSERT_EQ(p.device.opened.size(), 1u);
    EXPECT_EQ(p.device.opened[0], "market://details?id=" + ads.m_strPackName);
    ads.OnClickBtn_Close();
    EXPECT_FALSE(ads.objAdsGameComponent->activeSelf());
    EXPECT_EQ(p.quits, 0);
    // Two clicks for opening, one for Yes and one for Close make four. Close only hides the panel,
    // unlike No, which quits.
    EXPECT_EQ(Clicks(), clicks + 4);
}

TEST_F(PromoPanels, ThePromotionsNoButtonEndsTheApp) {
    BuildAndStart();
    AdsGameController::Instance->OpenAdsGame();
    // Noted after the panel has opened, so that its opening click is not counted with that of the
    // No button.
    const int clicks = Clicks();
    Find("AdsGameComponent")->Find("No")->Get<UiButton>()->Click();
    EXPECT_EQ(p.quits, 1);
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(PromoPanels, PromotionsPickEveryAppUniformly) {
    BuildAndStart();
    std::map<std::string, int> full, native;
    AdsNativeGameController* block = Find("AdsNative")->Get<AdsNativeGameController>();
    MoreGameController& mg = *MoreGameController::Instance;
    for (int i = 0; i < 400; ++i) {
        AdsGameController::Instance->OpenAdsGame();
        ++full[AdsGameController::Instance->m_strPackName];
        mg.OpenMoreGame();  // the native block becomes visible with the list
        ++native[block->m_strPackName];
        // Hiding the list hides the block too, so the next opening makes it visible again and it
        // picks a new app. Left open, it would not become visible afresh in each round.
        mg.DisableMoreGame();
        p.world.Step();
    }
    // An empty or unexpected package would add a key of its own, so a size of 4 also shows that no
    // round went without a promoted app.
    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(native.size(), 4u);
    // 400 rounds over 4 apps average 100 each with a standard deviation of about 8.7. The limit of
    // 60 lies more than four deviations below, so a fair pick practically never fails while a
    // clearly uneven one does.
    for (auto& [pack, n] : full) EXPECT_GT(n, 60) << pack;
    for (auto& [pack, n] : native) EXPECT_GT(n, 60) << pack;
}

TEST_F(PromoPanels, NativeBlockShowsAPromotedAppWhenItBecomesVisible) {
    BuildAndStart();
    AdsNativeGameController* block = Find("AdsNative")->Get<AdsNativeGameController>();
    EXPECT_TRUE(block->m_strPackName.empty()) << "not visible yet";
    const int clicks = Clicks();
    MoreGameController::Instance->OpenMoreGame();
    EXPECT_EQ(AdsNativeGameController::Instance, block);
    int shown = -1;
    for (int i = 0; i < 4; ++i)
        if (PromoWorld::NAV(i).strPack == block->m_strPackName) shown = i;
    ASSERT_GE(shown, 0);
    EXPECT_EQ(block->m_ImgSS->picture, PromoWorld::NAV(shown).spriteSS);
    EXPECT_EQ(Clicks(), clicks) << "without sound";

    block->OnClickBtn_Yes();
    EXPECT_EQ(Clicks(), clicks + 1);
    ASSERT_EQ(p.device.opened.size(), 1u);
    EXPECT_EQ(p.device.opened[0], "market://details?id=" + block->m_strPackName);
    block->OnClickBtn_Close();
    block->DisableAdsGame();
    EXPECT_TRUE(block->owner()->activeInHierarchy()) << "close and disable do nothing";
    block->OnClickBtn_No();
    EXPECT_EQ(p.quits, 1);
    EXPECT_EQ(Clicks(), clicks + 1) << "no leaves without sound";

    // A later block wakes beside the first one without taking its place.
    GameObject* second = BuildAdsNativeBlock(canvas, {0, 0});
    p.world.Step();
    EXPECT_EQ(AdsNativeGameController::Instance, block);
    EXPECT_FALSE(second->IsDestroying());
    EXPECT_NE(Engine::Get().Find("AdsNative"), nullptr);
}

TEST_F(PromoPanels, SecondCopiesOfThePanelsRemoveThemselves) {
    BuildAndStart();
    MoreGameController* first = MoreGameController::Instance;
    AdsGameController* firstAds = AdsGameController::Instance;
    // Handles turn false once their object is gone, so they can still be tested after the step
    // below, where plain pointers would dangle.
    Handle<GameObject> more, ads;
    {
        Engine::AwakeBatch batch;
        more = BuildMoreGamesPanel(canvas)->handle();
        ads = BuildAdsGamePanel(canvas)->handle();
    }
    p.world.Step();
    EXPECT_FALSE(more);
    EXPECT_FALSE(ads);
    EXPECT_EQ(MoreGameController::Instance, first);
    EXPECT_EQ(AdsGameController::Instance, firstAds);
}

TEST_F(PromoPanels, DemoButtonsOpenThePanels) {
    BuildAndStart();
    auto& demo = GameObject::Create("Demo")->AddComponent<DemoControllerBtn>();
    demo.OnClick_BtnMoreGame();
    EXPECT_EQ(MoreGameController::Instance->ItemCount(), 6);
    EXPECT_TRUE(MoreGameController::Instance->arrObjComponent[0]->activeSelf());
    demo.OnClick_BtnAdsGame();
    EXPECT_TRUE(AdsGameController::Instance->objAdsGameComponent->activeSelf());
}

TEST(PromoPanelsEmpty, AFailedListLeavesEveryPanelEmpty) {
    FakePromoWorld p;
    // The version request succeeds and only the list request fails. Unlike with a server that
    // cannot be reached at all, no built-in items step in and the catalogues stay empty.
    p.web.SetText(FakePromoWorld::Url("GetVersion.php"), R"({"version":{"ver":3.0}})");
    p.web.SetFailure(FakePromoWorld::Url("GetListApp.php"), "could not connect");
    p.Launch();
    ASSERT_TRUE(p.RunUntilChecked());
    ASSERT_TRUE(p.world.Logged("Error when request data from server!"));
    {
        Engine::AwakeBatch batch;
        BuildPromotionPanels(ui::CanvasRoot("Canvas", 0));
    }
    p.world.Step();
    const int clicks = p.probe.Heard("click");
    AdsGameController::Instance->OpenAdsGame();
    EXPECT_EQ(p.probe.Heard("click"), clicks + 1) << "the click still sounds";
    EXPECT_FALSE(AdsGameController::Instance->objAdsGameComponent->activeSelf());

    auto* block = Engine::Get().Find("AdsNative")->Get<AdsNativeGameController>();
    // A planted name makes the check below meaningful: it would change if the block picked an app
    // or cleared itself on finding an empty catalogue.
    block->m_strPackName = "com.velmora.previous";
    MoreGameController::Instance->OpenMoreGame();
    EXPECT_EQ(MoreGameController::Instance->ItemCount(), 0);
    // No rows leave only the fixed 110, and the list still opens.
    EXPECT_EQ(MoreGameController::Instance->ContentHeight(), 110.0f);
    EXPECT_TRUE(MoreGameController::Instance->arrObjComponent[1]->activeSelf());
    EXPECT_EQ(block->m_strPackName, "com.velmora.previous") << "the block keeps what it had";
}

TEST(PromoPictures, ItemsFillInWhateverOrderTheirDownloadsEnd) {
    FakePromoWorld p;
    std::vector<json> entries;
    for (int i = 0; i < 3; ++i) {
        std::string k = std::to_string(i);
        entries.push_back(PromoWorld::Entry("com.velmora.app" + k, "App " + k, 0, 0,
                                            "https://cdn.test/" + k + ".png"));
        // Widths of 8, 9 and 10 let a finished item be matched to its own download by the size of
        // its picture.
        p.web.SetPicture("https://cdn.test/" + k + ".png",
                         FakePromoWorld::Pixels(8 + i, 8, MakeRgba(0, 0, 200)));
    }
    p.Serve("3.0", entries);
    // From here on requests wait until Release names their address, which lets the test choose the
    // order in which they end. It must be set before Launch, or the first requests would be
    // answered at once.
    p.web.hold = true;
    p.Launch();
    p.world.Step();
    ASSERT_TRUE(p.web.Release(FakePromoWorld::Url("GetVersion.php")));
    // The list is requested only after the version answer has been handled, which can take some
    // frames. Ten steps bound the wait, and the Release below fails if the request has not come by
    // then.
    for (int i = 0; i < 10 && !p.web.CountRequests(FakePromoWorld::Url("GetListApp.php")); ++i)
        p.world.Step();
    ASSERT_TRUE(p.web.Release(FakePromoWorld::Url("GetListApp.php")));
    // The check counts as finished while the three pictures still wait, so the items exist by now
    // but are blank.
    ASSERT_TRUE(p.RunUntilChecked());
    ASSERT_EQ(PromoWorld::CountMG(), 3);
    ASSERT_EQ(p.web.Waiting(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PromoWorld::MG(i).spriteIcon, -1) << "no picture before its download ends";
        EXPECT_EQ(PromoWorld::MG(i).strName, "") << "and no texts either";
    }

    // The last item finishes first. Its name and picture must land in slot 2, not in the first
    // free slot, and the other two must stay blank.
    ASSERT_TRUE(p.web.Release("https://cdn.test/2.png"));
    p.world.Step();
    EXPECT_EQ(PromoWorld::MG(2).strName, "App 2");
    EXPECT_EQ(PictureBank::Get().At(PromoWorld::MG(2).spriteIcon)->w, 10);
    EXPECT_EQ(PromoWorld::MG(0).spriteIcon, -1);
    EXPECT_EQ(PromoWorld::MG(1).spriteIcon, -1);

    ASSERT_TRUE(p.web.Release("https://cdn.test/0.png"));
    p.world.Step();
    EXPECT_EQ(PromoWorld::MG(0).strName, "App 0");
    EXPECT_EQ(PictureBank::Get().At(PromoWorld::MG(0).spriteIcon)->w, 8);
    EXPECT_EQ(PromoWorld::MG(1).strName, "");
    // Of three downloads two have ended, so the one for App 1 is still counted as pending.
    EXPECT_EQ(PromoWorld::Server().PendingPictures(), 1);
}

}  // namespace
}  // namespace velmora
