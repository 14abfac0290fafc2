/*
 * Checks the update prompt: which version codes bring up its button and popup, what their texts
 * say and which page the buttons open. The fixture launches the game on the fake web client,
 * writes both versions straight into the live objects and only then builds the prompt. After one
 * frame the tests read the widgets, the settings store and the opened pages. The table at the end
 * tries the two text functions without a world.
 */
#include <gtest/gtest.h>

#include "PromoTestWorld.h"
#include "progress/UiKit.h"
#include "promo/PromoPanels.h"
#include "promo/UpdateGameController.h"

namespace velmora {
namespace {

using test::FakePromoWorld;

// The update prompt on a canvas, with the app's version text and the server's newest
// version set by the test (as the server check would have left them).
struct PromoUpdate : ::testing::Test {
    FakePromoWorld p;
    UpdateGameController* update = nullptr;

    // Launch() has to come first because it creates the two objects written to here. The prompt is
    // built last, since its controller keeps its own copies of the versions and would otherwise
    // start with the creation values.
    void Start(const std::string& appVersion, const std::string& serverText, int serverCode) {
        p.Launch();
        Configure::instance->strAppVersion_AND = appVersion;
        ControllerServer::Instance->m_strServerVersion_AND = serverText;
        ControllerServer::Instance->m_iServerVersionCode_AND = serverCode;
        {
            Engine::AwakeBatch batch;
            update = BuildUpdateGame(ui::CanvasRoot("Canvas", 0))->Get<UpdateGameController>();
        }
        p.world.Step();  // the controller starts
    }
    bool ButtonShown() const { return update->objBtnUpdateGame->activeSelf(); }
    bool PopupShown() const { return update->objPopupUpdate->activeSelf(); }
};

TEST_F(PromoUpdate, NewerServerCodeShowsTheButtonAndThePopup) {
    Start("1.1.01 - 5", "1.2.0", 7);
    EXPECT_EQ(update->m_iCurVersionCode_AND, 5);
    ASSERT_TRUE(ButtonShown());
    // The number is the distance between the codes: 7 - 5 = 2.
    EXPECT_EQ(update->txNumberUpdate->text, "2");
    EXPECT_EQ(update->txCurVersion->text, "1.1.01 - 5");
    EXPECT_EQ(update->txLastVersion->text, "1.2.0 - 7");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(update->txPUCurVersion->text, "1.1.01 - 5");
    EXPECT_EQ(update->txPULastVersion->text, "1.2.0 - 7");
    // The key joins the server's version text and code. The fallback of 0 makes a missing key fail
    // the check.
    EXPECT_EQ(SettingsStore::Get().GetInt("1.2.0_7", 0), 1);
}

TEST_F(PromoUpdate, AVersionTextWithoutItsCodeUsesTheBuildsCode) {
    // Set before Start() because the controller needs it when it starts: "1.1.01" carries no code,
    // so 5 comes from here and is also added to the shown text.
    PlatformSettings::Current().versionCode = 5;
    Start("1.1.01", "1.2.0", 7);
    EXPECT_EQ(update->m_iCurVersionCode_AND, 5);
    EXPECT_EQ(update->txNumberUpdate->text, "2");
    EXPECT_EQ(update->txCurVersion->text, "1.1.01 - 5");
    EXPECT_EQ(update->txPUCurVersion->text, "1.1.01 - 5");
}

TEST_F(PromoUpdate, SameOrOlderServerCodeOffersNothing) {
    struct Case {
        const char* app;
        int server;
    };
    // Covers an equal code, an older one (7 against 9) and both sides at 1.
    const Case cases[] = {{"1.1.01 - 7", 7}, {"1.1.01 - 9", 7}, {"1.1.01 - 1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        Start(c.app, "1.2.0", c.server);
        EXPECT_FALSE(ButtonShown());
        EXPECT_FALSE(PopupShown());
        EXPECT_FALSE(SettingsStore::Get().HasKey("1.2.0_" + std::to_string(c.server)));
        // Clears the objects so that the next Start() builds new ones. The settings store survives
        // this, so a key written by one case would still be there in the next.
        Engine::Reset();
    }
}

TEST_F(PromoUpdate, BeforeTheServerCheckEndsTheCreationValuesOfferNothing) {
    p.Launch();
    Configure::instance->strAppVersion_AND = "1.1.01 - 5";
    {
        Engine::AwakeBatch batch;
        update = BuildUpdateGame(ui::CanvasRoot("Canvas", 0))->Get<UpdateGameController>();
    }
    p.world.Step();
    // Nothing was written into the server object here, so the prompt sees code 1, which is below
    // the app's 5.
    EXPECT_EQ(update->m_strServerVersion_AND, "1.1.01");
    EXPECT_EQ(update->m_iServerVersionCode_AND, 1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(PopupShown());
}

TEST_F(PromoUpdate, ButtonsOpenThisAppsStorePage) {
    Start("1.1.01 - 5", "1.2.0", 7);
    const std::string page = "market://details?id=" + test::PromoWorld::Own();
    // Taken as a baseline, so the last check counts just the three button calls below.
    const int clicks = p.probe.Heard("click");
    update->OnClickBtn_UPDATEGAME();
    EXPECT_TRUE(PopupShown()) << "the button leaves the popup alone";
    update->OnClickBtnPopup_UpdateNow();
    EXPECT_FALSE(PopupShown());
    ASSERT_EQ(p.device.opened.size(), 2u);
    EXPECT_EQ(p.device.opened[0], page);
    EXPECT_EQ(p.device.opened[1], page);
    // The popup was closed by the update button, so it is shown by hand to try the refusal, which
    // must leave the opened pages at two.
    update->objPopupUpdate->SetActive(true);
    update->OnClickBtnPopup_NoThanks();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(p.device.opened.size(), 2u);
    EXPECT_EQ(p.probe.Heard("click"), clicks + 3);
}

TEST(PromoUpdateTexts, VersionCodeAndPopupText) {
    struct Case {
        const char* text;
        std::optional<int> code;
        const char* popup;
    };
    // Spaces around the dash are optional on reading and evened out in the popup text. With a
    // second dash the code is the part between the two, so "5 - beta" still gives 5. Where no
    // number follows the dash there is no code, and the text stays as it was, trailing space
    // included.
    const Case cases[] = {
        {"1.1.01 - 5", 5, "1.1.01 - 5"},          {"1.1.01-5", 5, "1.1.01 - 5"},
        {"1.2.0  -  12 ", 12, "1.2.0 - 12"},      {"1.1.01 - 5 - beta", 5, "1.1.01 - 5 - beta"},
        {"1.1.01", std::nullopt, "1.1.01"},       {"1.1.01 - x", std::nullopt, "1.1.01 - x"},
        {"1.1.01 - ", std::nullopt, "1.1.01 - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UpdateGameController::VersionCode(c.text), c.code);
        EXPECT_EQ(UpdateGameController::PopupText(c.text), c.popup);
    }
}

}  // namespace
}  // namespace velmora
