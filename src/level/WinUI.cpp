#include "level/WinUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/Timer.h"
#include "platform/render/Ui.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "progress/LevelServices.h"
#include "progress/PlayerUtils.h"
#include "progress/SaveNotice.h"

namespace velmora {

int WinUI::StarsFor(int score) {
    if (score >= THREE_STARS) return 3;
    if (score >= TWO_STARS) return 2;
    return 1;
}

void WinUI::OnEnable() {
    LevelServices::Get().ShowBanner(false);
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void WinUI::FirstShow() {
    PLayerInfo::m_iWinCount += 1;
    const PlayerRef& record = PLayerInfo::MapPlayer;
    // What the time left at the win was worth, whatever the clock shows by now.
    const float timeLeft = Timer::timer ? Timer::timer->TimeAtWin() : 0.0f;
    if (TimeBonus) TimeBonus->text = std::to_string(int(std::fabs(timeLeft * 500)));
    playerScore = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    if (Score) Score->text = std::to_string(playerScore);
    star = StarsFor(playerScore);
    if (record) {
        if (playerScore > record->HightScore) record->HightScore = playerScore;
        // A weaker replay never takes stars away from the map.
        record->Stars = std::max(record->Stars, star);
    }
    if (Best) Best->text = std::to_string(record ? record->HightScore : playerScore);
    StartSequence(StarAnimation(star));
    SaveData();

    LevelServices::Get().WinMenuStart(record ? record->Level : 0, playerScore);
}

Seq WinUI::StarAnimation(int stars) {
    for (int i = 0; i < stars && i < int(Stargold.size()); ++i) {
        if (Stargold[i]) Stargold[i]->SetActive(true);
        co_await Wait(STAR_DELAY);
    }
}

void WinUI::SaveData() {
    const PlayerRef record = PLayerInfo::MapPlayer;
    if (!record || record->Level < 1 || record->Level > PlayerUtils::LEVELS) return;
    PlayerUtils utils;
    // A level opened without the map (straight from a test or a tool) still saves into
    // the stored progress rather than over it.
    if (DataLoader::MyData.size() != size_t(PlayerUtils::LEVELS)) DataLoader::MyData = utils.Load();
    auto& list = DataLoader::MyData;
    const int index = record->Level - 1;
    list[index] = record;
    if (record->Level < Timer::LAST_LEVEL) list[index + 1]->Locked = false;
    // The next level shows open on the map for this run either way; the player is told
    // when it is not kept.
    if (!utils.Save(list)) SaveNotice::ProgressNotSaved();
}

}  // namespace velmora
