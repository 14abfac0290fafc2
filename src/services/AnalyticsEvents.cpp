/*
 * Turns screen moments into analytics calls; each sender looks up the event service afresh and
 * drops its event when there is none. A level's result goes first to the ads object's own log,
 * then out as a progression event carrying the open-game count. That count lives in the settings
 * store, while a flag on the Configure instance keeps one run from adding to it twice.
 */
#include "services/AnalyticsEvents.h"

#include <climits>

#include "platform/core/SettingsStore.h"
#include "platform/services/Analytics.h"
#include "progress/Configure.h"
#include "services/AdmobManager.h"
#include "services/ServiceAccess.h"

namespace velmora {

using service_access::Events;

void AnalyticsEvents::InitProgression() {
    if (auto* events = Events()) events->Initialize();
}

void AnalyticsEvents::LevelStart(int level) {
    if (auto* events = Events())
        events->Progression(ProgressionStatus::Start, {"Level " + std::to_string(level)});
}

void AnalyticsEvents::WinMenuStart(int level, int score) {
    if (auto* ads = AdmobManager::Instance) ads->orvane_AnalyticLogEvent_WIN(level);
    // Taken before the service is looked up, so the stored count moves on even when no event can
    // be sent.
    const int count = OpenGameCount();
    if (auto* events = Events()) {
        events->Progression(
            ProgressionStatus::Complete,
            {"WIN_LEVEL_" + std::to_string(level), "OPEN_GAME_COUNT_" + std::to_string(count)},
            score);
    }
}

void AnalyticsEvents::LoseMenuStart(int level) {
    if (auto* ads = AdmobManager::Instance) ads->orvane_AnalyticLogEvent_LOSE(level);
    const int count = OpenGameCount();
    if (auto* events = Events()) {
        events->Progression(ProgressionStatus::Fail, {"LOSE_LEVEL_" + std::to_string(level),
                                                      "OPEN_GAME_COUNT_" + std::to_string(count)});
    }
}

std::string AnalyticsEvents::RateEventId(RateScreen screen, bool inApp, int level) {
    std::string id =
        screen == RateScreen::PlayScene ? "CLICK_RATE_PLAY_SCENE" : "CLICK_RATE_MAP_SCENE";
    id += inApp ? ":SHOW_REVIEW_INAPP:LEVEL_" : ":SHOW_REVIEW_BY_URL:LEVEL_";
    return id + std::to_string(level);
}

void AnalyticsEvents::RateClicked(RateScreen screen, bool inApp, int level) {
    if (auto* events = Events()) events->Design(RateEventId(screen, inApp, level));
}

void AnalyticsEvents::LevelErrorLog(int level) {
    if (auto* events = Events()) events->Design("LEVEL_ERROR_LOG:Level_" + std::to_string(level));
}

int AnalyticsEvents::OpenGameCount() {
    auto& store = SettingsStore::Get();
    int count = store.GetInt(KEY_OPEN_GAME_COUNT, 0);
    // With 4 stored, the first result of a run raises the flag, saves 5 and returns it; a later
    // one skips this block and returns 5 again. Without a Configure instance the stored number
    // comes back unchanged.
    if (Configure::instance && !Configure::instance->bIsCheckOpenGameCount) {
        Configure::instance->bIsCheckOpenGameCount = true;
        // Saturates: a count edited up to the largest int stays there instead of wrapping.
        if (count < INT_MAX) ++count;
        store.SetInt(KEY_OPEN_GAME_COUNT, count);
    }
    return count;
}

}  // namespace velmora
