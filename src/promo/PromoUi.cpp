/*
 * Gives the promotion its click sound and its way to quit, and ties two home-screen hooks to the
 * panels' controllers.
 */
#include "promo/PromoUi.h"

#include "audio/SoundController.h"
#include "platform/core/Log.h"
#include "progress/ServicesHooks.h"
#include "promo/AdsGameController.h"
#include "promo/MoreGameController.h"

namespace velmora {

void PromoUi::ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

void PromoUi::QuitApp() {
    ServicesHooks::Get().Quit();
}

void PromoUi::ConnectHooks() {
    auto& hooks = ServicesHooks::Get();
    // The instance is looked up on each call, not when the hook is set, so ConnectHooks may run
    // before the panels exist.
    hooks.OpenMoreGame = [] {
        if (MoreGameController::Instance)
            MoreGameController::Instance->OpenMoreGame();
        else
            Log::Line("Promo: more games");
    };
    hooks.EnableAdsGame = [] {
        if (AdsGameController::Instance)
            AdsGameController::Instance->EnableAdsGame();
        else
            Log::Line("Promo: promoted game");
    };
}

}  // namespace velmora
