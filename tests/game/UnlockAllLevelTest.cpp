/*
 * Takes the unlock-all and reset menus from button press to result panel, with a fake video whose
 * outcome the test picks, and judges progress by loading it again from the settings store.
 * Building an UnlockWorld seeds default progress and the menu. Tests that press buttons then call
 * Start, and a request either fails at once or waits for Pump to bring the video's end. The
 * progress list and the store are reached through statics, so a test must not rely on what an
 * earlier one left there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "game/AdsFixture.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/PlatformSettings.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "services/ManagerUnlockAllLevel.h"

namespace velmora::test {
namespace {

struct UnlockWorld : AdsWorld {
    ManagerUnlockAllLevel* menu = nullptr;
    UnlockWorld(bool mapOpened = true) {
        DataLoader::MyData.clear();
        DataLoader::WriteFirstRunDefaults();
        DataLoader::MyData = PlayerUtils().Load();
        // Level 1 gets three stars and level 2 one, set only in the loaded list, so an unlock has
        // one count to keep and one to raise.
        DataLoader::MyData[0]->Stars = 3;
        DataLoader::MyData[1]->Stars = 1;
        Admob().bIsOpenMapLevel = mapOpened;
        // Holds back Awake until the constructor ends, when Build has returned and bIsOpenMapLevel
        // is already set.
        Engine::AwakeBatch batch;
        menu = &ManagerUnlockAllLevel::Build(GameObject::Create("Canvas"), {0, -200});
    }
    ~UnlockWorld() { DataLoader::MyData.clear(); }
    std::string ResultText() const { return menu->txUnlockContain->text; }
    bool ResultShown() const { return menu->objResult_MenuUnlock->activeSelf(); }
    // Asks through the menu, as the player does: open the request, press OK.
    void AskForUnlock() {
        menu->OnClickButton_ShowMenuUnlockAll();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(menu->objRequest_MenuUnlock->activeSelf());
        menu->OnClickButton_OKUnlockAll();
        EXPECT_FALSE(menu->objRequest_MenuUnlock->activeSelf());
    }
    static bool AnyLocked(const PlayerList& list) {
        for (const auto& p : list)
            if (p->Locked) return true;
        return false;
    }
};

TEST(UnlockAllLevel, NoVideoShowsTheErrorAtOnceAndUnlocksNothing) {
    UnlockWorld t;
    t.Start();
    t.AskForUnlock();
    EXPECT_TRUE(t.ResultShown());
    EXPECT_EQ(t.ResultText(), "Error! Video not available.\nPlease, try again");
    EXPECT_TRUE(UnlockWorld::AnyLocked(PlayerUtils().Load()));
}

TEST(UnlockAllLevel, VideoOutcomes) {
    struct Case {
        VideoResult result;
        const char* text;
        bool unlocks;
    };
    const Case cases[] = {
        {VideoResult::Finished, "UNLOCK OK!", true},
        {VideoResult::Skipped, "The Video was skipped! Unlock false", false},
        {VideoResult::Failed, "Error! Video not available.\nPlease, try again", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new world for each row, since the first row opens every level and the next two expect
        // locked ones.
        UnlockWorld t;
        t.video.SetReady("rewardedVideo", true);
        t.video.nextResult = c.result;
        t.Start();
        t.AskForUnlock();
        EXPECT_FALSE(t.ResultShown());  // the result comes with the video's end
        t.Pump();
        EXPECT_TRUE(t.ResultShown());
        EXPECT_EQ(t.ResultText(), c.text);
        // Judged from the store, not the menu: after Skipped some level is still locked, so !true
        // gives false and matches unlocks.
        EXPECT_EQ(!UnlockWorld::AnyLocked(PlayerUtils().Load()), c.unlocks);
    }
}

TEST(UnlockAllLevel, AfterTheUnlockEveryLevelIsOpenWithTwoStars) {
    UnlockWorld t;
    // Goes straight to the success step, with no request, video or Start before it.
    t.menu->Unlock_Successful();
    const PlayerList stored = PlayerUtils().Load();
    ASSERT_EQ(stored.size(), 500u);
    for (const auto& p : stored) {
        EXPECT_FALSE(p->Locked) << p->Level;
        // Level 1's three earned stars stay; every other level gets two.
        EXPECT_EQ(p->Stars, p->Level == 1 ? 3 : 2) << p->Level;
    }
}

TEST(UnlockAllLevel, OnAFullDiskTheResultSaysTheUnlockWasNotSaved) {
    UnlockWorld t;
    auto& store = SettingsStore::Get();
    // Writes the defaults out first, so that the size taken below as the limit is that of a
    // complete file.
    ASSERT_TRUE(store.Flush());
    // The store may grow no further: the unlocked progress string is longer than the default.
    store.LimitFileSize(std::int64_t(std::filesystem::file_size(store.Path())));
    t.video.SetReady("rewardedVideo", true);
    t.video.nextResult = VideoResult::Finished;
    t.Start();
    t.AskForUnlock();
    t.Pump();
    EXPECT_TRUE(t.ResultShown());
    EXPECT_EQ(t.ResultText(), t.menu->strUnlock_NotSaved) << "never UNLOCK OK! for a lost save";
    EXPECT_TRUE(t.world.Logged("ManagerUnlockAllLevel: the unlock could not be saved"));
    EXPECT_FALSE(UnlockWorld::AnyLocked(PlayerUtils().Load())) << "open for this run all the same";
    // Reads the file through a second store, because the running one already holds the unlocked
    // progress in memory and would hide a write that failed.
    auto inFile = [&] {
        auto reader = SettingsStore::OpenReadOnly(store.Path());
        return PlayerUtils().Parse(reader ? reader->GetString("DATA") : "");
    };
    EXPECT_TRUE(UnlockWorld::AnyLocked(inFile())) << "nothing reached the file";

    // With room for 1 GiB the unlock is made again. The levels are already open in memory, so this
    // shows that a repeated unlock still saves.
    store.LimitFileSize(std::int64_t(1) << 30);
    t.menu->Unlock_Successful();
    EXPECT_EQ(t.ResultText(), "UNLOCK OK!");
    EXPECT_FALSE(UnlockWorld::AnyLocked(inFile()));
}

TEST(UnlockAllLevel, StartInitialisesTheNetworkAndGatesTheButtonOnTheMap) {
    for (bool mapOpened : {false, true}) {
        SCOPED_TRACE(mapOpened);
        UnlockWorld t(mapOpened);
        t.Start();
        EXPECT_TRUE(t.world.Logged("Start check-------------"));
        EXPECT_EQ(t.video.gameId, PlatformSettings::Current().videoGameId);
        EXPECT_FALSE(t.video.testMode);
        EXPECT_EQ(t.menu->BtnUnlock->interactable, mapOpened);
    }
}

TEST(UnlockAllLevel, TheUnlockButtonCannotBePressedBeforeTheMap) {
    UnlockWorld t(false);
    t.Start();
    // Clicks the button itself instead of calling the menu's handler, so that interactable takes
    // part in the test.
    t.menu->BtnUnlock->Click();
    EXPECT_FALSE(t.menu->objRequest_MenuUnlock->activeSelf());
}

TEST(UnlockAllLevel, ResetClearsTheWholeStoreAfterConfirmation) {
    UnlockWorld t;
    auto& store = SettingsStore::Get();
    store.SetInt("RATE_COUNT", 3);
    store.SetString("FirstTimeOpenApp", "12345");
    store.SetInt("MUSIC", 0);
    t.Start();
    t.menu->OnClickButton_ShowMenuRestone();
    EXPECT_TRUE(t.menu->objRequest_MenuRestone->activeSelf());
    EXPECT_TRUE(store.HasKey("DATA"));  // nothing happens before OK
    t.menu->OnClickButton_OKRestone();
    EXPECT_FALSE(t.menu->objRequest_MenuRestone->activeSelf());
    EXPECT_TRUE(t.menu->objResult_MenuRestone->activeSelf());
    // Checks presence, not values: MUSIC was stored as 0, which a read with a zero default could
    // not tell from a missing key.
    for (const char* key : {"DATA", "one", "RATE_COUNT", "FirstTimeOpenApp", "MUSIC"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    t.menu->OnClickButton_CloseMenu(t.menu->objResult_MenuRestone);
    EXPECT_FALSE(t.menu->objResult_MenuRestone->activeSelf());
}

TEST(UnlockAllLevel, CancellingTheResetKeepsEverything) {
    UnlockWorld t;
    t.Start();
    t.menu->OnClickButton_ShowMenuRestone();
    t.menu->OnClickButton_CloseMenu(t.menu->objRequest_MenuRestone);
    EXPECT_TRUE(SettingsStore::Get().HasKey("DATA"));
    EXPECT_FALSE(t.menu->objResult_MenuRestone->activeSelf());
}

}  // namespace
}  // namespace velmora::test
