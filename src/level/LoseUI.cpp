#include "level/LoseUI.h"

#include <string>

#include "level/LevelServices.h"
#include "level/OpenGameCount.h"
#include "level/Timer.h"
#include "play/PLayerInfo.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Ui.h"

namespace velmora {

void LoseUI::OnEnable() {
    if (auto& f = LevelServices::Get().ShowBanner) f(false);
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void LoseUI::FirstShow() {
    const PlayerRef& record = PLayerInfo::MapPlayer;
    const int level = record ? record->Level : 1;
    const int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    const bool classic = PLayerInfo::MODE != 1;
    playerScore = classic ? score + level * Timer::ClassicBaseScore - Timer::ClassicBaseScore : score;
    if (Score) Score->text = std::to_string(playerScore);
    if (classic && record && playerScore > record->HightScore) {
        record->HightScore = playerScore;
        SettingsStore::Get().SetInt(PLayerInfo::KEY_CLASSIC_HISCORE, playerScore);
    }
    if (Best) Best->text = std::to_string(record ? record->HightScore : 0);

    auto& services = LevelServices::Get();
    if (services.AnalyticLogEvent_LOSE) services.AnalyticLogEvent_LOSE(level);
    const int count = OpenGameCount::Update();
    if (services.ProgressionEvent)
        services.ProgressionEvent(LevelServices::Progression::Fail, "LOSE_LEVEL_" + std::to_string(level),
                                  "OPEN_GAME_COUNT_" + std::to_string(count), std::nullopt);
}

}  // namespace velmora
