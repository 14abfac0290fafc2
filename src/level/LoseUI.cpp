/*
 * Fills the lose panel once, at its first showing, and hides the banner at every showing.
 */
#include "level/LoseUI.h"

#include <string>

#include "level/Timer.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Ui.h"
#include "play/PLayerInfo.h"
#include "progress/LevelServices.h"

namespace velmora {

void LoseUI::OnEnable() {
    LevelServices::Get().ShowBanner(false);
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
    // Classic adds the base for each finished level: at level 3 with a base of 5000, a score of
    // 1200 becomes 1200 + 15000 - 5000 = 11200.
    playerScore =
        classic ? score + level * Timer::ClassicBaseScore - Timer::ClassicBaseScore : score;
    if (Score) Score->text = std::to_string(playerScore);
    // The record is raised before Best is written, so a new best shows at once.
    if (classic && record && playerScore > record->HightScore) {
        record->HightScore = playerScore;
        SettingsStore::Get().SetInt(PLayerInfo::KEY_CLASSIC_HISCORE, playerScore);
    }
    if (Best) Best->text = std::to_string(record ? record->HightScore : 0);
    LevelServices::Get().LoseMenuStart(level);
}

}  // namespace velmora
