#include "services/MenuRate.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "level/TimerUpdate.h"
#include "play/GameController.h"
#include "progress/UiKit.h"
#include "services/RatePanel.h"
#include "services/RatePrompt.h"

namespace velmora {

namespace n = art::names;

// Only a level in play is held; hiding gives play back whenever the level is still paused,
// so a win or a loss that came meanwhile stays as it is.
void MenuRate::OnEnable() {
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PLAYING) return;
    gc->GameState = PAUSE;
    gc->DisbaleMoveJewel();
    if (TimerUpdate::Instance) TimerUpdate::Instance->disableUpdateTick();
}

void MenuRate::OnDisable() {
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != PAUSE) return;
    gc->GameState = PLAYING;
    gc->EnableMoveJewel();
    if (TimerUpdate::Instance) TimerUpdate::Instance->enableUpdateTick();
}

void MenuRate::OnClickBtnYes() {
    RatePrompt::Yes(AnalyticsEvents::RateScreen::PlayScene);
    StartSequence(IEClose());
}

void MenuRate::OnClickBtnClose() {
    if (SoundController::Sound) SoundController::Sound->Click();
    gameObject().SetActive(false);
}

Seq MenuRate::IEClose() {
    co_await Wait(0.1f);
    gameObject().SetActive(false);
}

MenuRate& MenuRate::Build(GameObject* canvas) {
    return BuildRatePanel<MenuRate>(canvas, "RatePopup",
                                    "A rating helps us make\nmore levels for you!",
                                    &MenuRate::OnClickBtnYes, &MenuRate::OnClickBtnClose);
}

}  // namespace velmora
