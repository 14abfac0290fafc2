/*
 * Checks the exact names and values sent to analytics for level results, the current screen,
 * progressions, rating clicks and level errors. The win and lose calls of AnalyticsEvents send the
 * ad object's level event as well as a progression, and the fake keeps each kind in its own list
 * in sending order. The open-game count is kept in SettingsStore and goes up once, then holds
 * until a flag in Configure is cleared. No test here calls Start(), as these events only need the
 * ad object to exist.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/AdsFixture.h"
#include "platform/core/SettingsStore.h"
#include "services/AnalyticsEvents.h"

namespace velmora::test {
namespace {

TEST(AnalyticsEvents, LevelResultEventsCarryVersionLevelAndDevice) {
    AdsWorld t;
    // Set by hand so the expected Version value does not depend on the default in Configure.
    t.Config().strAppVersion_AND = "1.1.01";
    t.Admob().orvane_AnalyticLogEvent_WIN(12);
    t.Admob().orvane_AnalyticLogEvent_LOSE(7);
    ASSERT_EQ(t.analytics.events.size(), 2u);
    EXPECT_EQ(t.analytics.events[0].name, "AND_LevelComplete_WIN");
    // The parameters are compared as an ordered list, so their order is checked along with their
    // values.
    EXPECT_EQ(t.analytics.events[0].params, (EventParams{{"Version", "1.1.01"},
                                                         {"Complete_Level", "Win_level_12"},
                                                         {"Devices_Model", "TestPhone 7"}}));
    EXPECT_EQ(t.analytics.events[1].name, "AND_LevelComplete_LOSE");
    EXPECT_EQ(t.analytics.events[1].params[1],
              (std::pair<std::string, std::string>{"Complete_Level", "Lose_level_7"}));
}

TEST(AnalyticsEvents, CurrentScreenProperty) {
    struct Case {
        const char* scene;
        int mode;
        int level;
        const char* property;
    };
    // Only the play scene adds the level. At level 12 it gives AND_PlayScene_Level_12, while
    // HomeScene at the same level stays AND_HomeScene.
    const Case cases[] = {
        {"HomeScene", 1, 12, "AND_HomeScene"},
        {"MapScene", 1, 12, "AND_MapScene"},
        {"PlayScene", 1, 12, "AND_PlayScene_Level_12"},
        {"PlayScene", 0, 1, "AND_PlayScene_Level_1"},  // classic mode: the classic level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        AdsWorld t;
        Engine::Get().RegisterScene(c.scene, [] {});
        t.world.LoadScene(c.scene);
        // The AdsWorld constructor puts MODE back to 1, so the case's own mode has to be set after
        // it.
        PLayerInfo::MODE = static_cast<std::uint8_t>(c.mode);
        t.SetLevel(c.level);
        ASSERT_NE(AdmobManager::Instance, nullptr);  // survives the scene load
        t.Admob().orvane_AnalyticHitScreen();
        EXPECT_EQ(t.analytics.LastProperty("Player_Current_Screen"),
                  std::optional<std::string>(c.property));
    }
}

TEST(AnalyticsEvents, LevelStartNameHasItsBlank) {
    AdsWorld t;
    AnalyticsEvents::LevelStart(37);
    ASSERT_EQ(t.analytics.progressions.size(), 1u);
    EXPECT_EQ(t.analytics.progressions[0].status, ProgressionStatus::Start);
    EXPECT_EQ(t.analytics.progressions[0].names, std::vector<std::string>{"Level 37"});
    EXPECT_FALSE(t.analytics.progressions[0].score.has_value());
}

TEST(AnalyticsEvents, ALevelWonTwiceInARunSendsTheSameOpenGameCount) {
    AdsWorld t;
    // The first result raises the stored 4 to 5. The second win and the loss belong to the same
    // run, so they send 5 again, while each win keeps its own score.
    SettingsStore::Get().SetInt("OPEN_GAME_COUNT", 4);
    AnalyticsEvents::WinMenuStart(12, 81234);
    AnalyticsEvents::WinMenuStart(12, 60500);
    AnalyticsEvents::LoseMenuStart(13);
    ASSERT_EQ(t.analytics.progressions.size(), 3u);
    const auto& first = t.analytics.progressions[0];
    EXPECT_EQ(first.status, ProgressionStatus::Complete);
    EXPECT_EQ(first.names, (std::vector<std::string>{"WIN_LEVEL_12", "OPEN_GAME_COUNT_5"}));
    EXPECT_EQ(first.score, std::optional<int>(81234));
    EXPECT_EQ(t.analytics.progressions[1].names[1], "OPEN_GAME_COUNT_5");
    EXPECT_EQ(t.analytics.progressions[1].score, std::optional<int>(60500));
    const auto& lose = t.analytics.progressions[2];
    EXPECT_EQ(lose.status, ProgressionStatus::Fail);
    EXPECT_EQ(lose.names, (std::vector<std::string>{"LOSE_LEVEL_13", "OPEN_GAME_COUNT_5"}));
    EXPECT_FALSE(lose.score.has_value());
    EXPECT_EQ(SettingsStore::Get().GetInt("OPEN_GAME_COUNT"), 5);
    // The event analytics come first, one per result.
    ASSERT_EQ(t.analytics.events.size(), 3u);
    EXPECT_EQ(t.analytics.events[2].name, "AND_LevelComplete_LOSE");
}

TEST(AnalyticsEvents, TheFirstResultOfARunCountsFromAbsent) {
    AdsWorld t;
    AnalyticsEvents::LoseMenuStart(3);
    // With nothing stored the count starts from 0, so the first result reports 1.
    EXPECT_EQ(t.analytics.progressions.at(0).names.at(1), "OPEN_GAME_COUNT_1");
    // A later run (a fresh tunables object) counts again.
    t.Config().bIsCheckOpenGameCount = false;
    // Clearing the flag allows one more step. The first call moves the count from 1 to 2 and sets
    // the flag again, so the second call just returns 2.
    EXPECT_EQ(AnalyticsEvents::OpenGameCount(), 2);
    EXPECT_EQ(AnalyticsEvents::OpenGameCount(), 2);
}

TEST(AnalyticsEvents, AnOpenGameCountEditedToTheTopSaturates) {
    AdsWorld t;
    // One more than INT_MAX does not fit in an int, and signed overflow is undefined behaviour.
    // The count therefore has to stay at the top, both in the store and in the name that is sent.
    SettingsStore::Get().SetInt("OPEN_GAME_COUNT", INT_MAX);
    AnalyticsEvents::WinMenuStart(7, 1000);  // used to overflow a signed int here
    EXPECT_EQ(SettingsStore::Get().GetInt("OPEN_GAME_COUNT"), INT_MAX);
    EXPECT_EQ(t.analytics.progressions.at(0).names.at(1),
              "OPEN_GAME_COUNT_" + std::to_string(INT_MAX));
}

TEST(AnalyticsEvents, DesignEvents) {
    using R = AnalyticsEvents::RateScreen;
    AdsWorld t;
    // The screen picks the first part of the name, the bool the second and the level the last.
    // PlayScene, true and 20 give CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_INAPP:LEVEL_20, while false
    // would give SHOW_REVIEW_BY_URL in the middle.
    AnalyticsEvents::RateClicked(R::PlayScene, true, 20);
    AnalyticsEvents::RateClicked(R::PlayScene, false, 50);
    AnalyticsEvents::RateClicked(R::MapScene, true, 9);
    AnalyticsEvents::RateClicked(R::MapScene, false, 101);
    AnalyticsEvents::LevelErrorLog(44);
    // The whole list is compared in sending order, so an extra, missing or repeated event fails
    // the test too.
    EXPECT_EQ(t.analytics.designs,
              (std::vector<std::string>{"CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_INAPP:LEVEL_20",
                                        "CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_BY_URL:LEVEL_50",
                                        "CLICK_RATE_MAP_SCENE:SHOW_REVIEW_INAPP:LEVEL_9",
                                        "CLICK_RATE_MAP_SCENE:SHOW_REVIEW_BY_URL:LEVEL_101",
                                        "LEVEL_ERROR_LOG:Level_44"}));
}

}  // namespace
}  // namespace velmora::test
