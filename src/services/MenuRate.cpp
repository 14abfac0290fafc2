/*
 * Runs the play screen's rate popup, which holds the level while it is visible. Enabling it
 * suspends play through PauseProtocol with this object as owner, and disabling it releases that
 * hold, so both buttons only have to hide the panel.
 */
#include "services/MenuRate.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "jewels/PauseProtocol.h"
#include "play/GameController.h"
#include "progress/UiKit.h"
#include "services/RatePanel.h"
#include "services/RatePrompt.h"

namespace velmora {

namespace n = art::names;

// Only a level in play (or held by another panel) is held; a level already won or lost
// stays as it is.
void MenuRate::OnEnable() {
    GameController* gc = GameController::action;
    if (!gc || (gc->GameState != PLAYING && gc->GameState != PAUSE)) return;
    // The callback lets PauseProtocol close this popup along the same path as its close button.
    PauseProtocol::Suspend(this, [this] { OnClickBtnClose(); });
}

void MenuRate::OnDisable() {
    // Also reached when OnEnable returned early and suspended nothing. A popup that is being
    // destroyed skips the release.
    if (!gameObject().IsDestroying()) PauseProtocol::Release(this);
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
                                    "A rating helps us make more levels for you!",
                                    &MenuRate::OnClickBtnYes, &MenuRate::OnClickBtnClose);
}

}  // namespace velmora
