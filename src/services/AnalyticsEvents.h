#pragma once
#include <string>

#include "progress/StoreKeys.h"

namespace velmora {

// The progression and design events the screens send, with their names in one place,
// and the open-game count that goes with a level's result.
class AnalyticsEvents {
  public:
    static constexpr const char* KEY_OPEN_GAME_COUNT = store_keys::OPEN_GAME_COUNT.data();

    enum class RateScreen { PlayScene, MapScene };

    // Home screen start: the progression service is initialised every time.
    static void InitProgression();
    // Play screen start: progression Start "Level <n>".
    static void LevelStart(int level);
    // Win menu start: the win event of the event analytics, then progression Complete with
    // "WIN_LEVEL_<n>", "OPEN_GAME_COUNT_<count>" and the final score.
    static void WinMenuStart(int level, int score);
    // Lose menu start: the lose event, then progression Fail with "LOSE_LEVEL_<n>" and
    // "OPEN_GAME_COUNT_<count>", no score.
    static void LoseMenuStart(int level);
    // Yes on a rate popup: "CLICK_RATE_<PLAY|MAP>_SCENE:SHOW_REVIEW_<INAPP|BY_URL>:LEVEL_<n>".
    static void RateClicked(RateScreen screen, bool inApp, int level);
    static std::string RateEventId(RateScreen screen, bool inApp, int level);
    // Board construction that needed 31 or more tries: "LEVEL_ERROR_LOG:Level_<n>".
    static void LevelErrorLog(int level);

    // Runs of the app in which a level ended: the first result of a run adds one to the
    // stored count; every result of the run reports the count as it then stands.
    static int OpenGameCount();
};

}  // namespace velmora
