/*
 * Decides when the map's rate popup appears and runs its buttons. The decision reads its limits
 * and the play count from Configure and keeps a once-per-run mark on the ads object. Yes goes
 * through RatePrompt and hides the panel 0.1 seconds later; closing hides it at once.
 */
#include "services/ControlRate.h"

#include "art/ArtNames.h"
#include "play/PLayerInfo.h"
#include "progress/CameraMovement.h"
#include "progress/Configure.h"
#include "progress/UiKit.h"
#include "services/AdmobManager.h"
#include "services/RatePanel.h"
#include "services/RatePrompt.h"

namespace velmora {

namespace n = art::names;

bool ControlRate::MapRule() {
    const Configure* config = Configure::instance;
    if (!config || !config->bMapScene_Show_MenuRate) return false;
    const int interval = config->iMapScene_ShowRate_TimeNumber;
    const int played = config->m_iNumLevelPlayed;
    // Zero plays would pass the remainder test, so one is required, and the interval is checked
    // before it divides. With interval 3, plays 3 and 6 match; 4 leaves 1 and does not.
    const bool matches = PLayerInfo::MapPlayer && PLayerInfo::MapPlayer->Level >= 1 &&
                         played >= 1 && interval != 0 && played % interval == 0;
    if (!matches) return false;
    if (config->iMapScene_Show_Model != 1) return true;
    AdmobManager* ads = AdmobManager::Instance;
    // Under model 1 a true answer uses up the run's one showing, so asking again returns false.
    if (!ads || ads->m_bIsShowRateThisSession) return false;
    ads->m_bIsShowRateThisSession = true;
    return true;
}

void ControlRate::ShowMapRate() {
    if (!MapRule()) return;
    if (CameraMovement::mcamera && CameraMovement::mcamera->Rate)
        CameraMovement::mcamera->Rate->SetActive(true);
}

void ControlRate::OnClickBtnYes() {
    RatePrompt::Yes(AnalyticsEvents::RateScreen::MapScene);
    StartSequence(IEClose());
}

void ControlRate::Close() {
    gameObject().SetActive(false);
}

Seq ControlRate::IEClose() {
    co_await Wait(0.1f);
    gameObject().SetActive(false);
}

ControlRate& ControlRate::Build(GameObject* canvas) {
    return BuildRatePanel<ControlRate>(canvas, "Rate", "Rate us and tell us what you think!",
                                       &ControlRate::OnClickBtnYes, &ControlRate::Close);
}

}  // namespace velmora
