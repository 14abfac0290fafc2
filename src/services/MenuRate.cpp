#include "services/MenuRate.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "level/TimerUpdate.h"
#include "play/GameController.h"
#include "progress/UiKit.h"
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
    GameObject* root = GameObject::Create("RatePopup", canvas, false);
    ui::Image(root, "Shade", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.55f});
    ui::Image(root, "Panel", n::kPopup, {0, 0}, {400, 320});
    ui::Text(root, "Title", "Enjoying Velmora?", {0, 100}, {360, 50}, 32).bold = true;
    ui::Text(root, "Body", "A rating helps us make\nmore levels for you!", {0, 25}, {340, 90}, 24);
    auto& rate = root->AddComponent<MenuRate>();
    Handle<MenuRate> h(&rate);
    ui::Button(
        root, "Yes", n::kButtonGreen, {0, -90}, {200, 70},
        [h] {
            if (h) h->OnClickBtnYes();
        },
        "Rate", 30);
    ui::Button(root, "Close", n::kButtonClose, {175, 135}, {64, 64}, [h] {
        if (h) h->OnClickBtnClose();
    });
    return rate;
}

}  // namespace velmora
