#include "progress/Home.h"

#include "audio/MusicController.h"
#include "platform/input/Input.h"
#include "progress/ServicesHooks.h"

namespace velmora {

void Home::Awake() {
    auto& hooks = ServicesHooks::Get();
    hooks.ClearOpenFirstInThisSession();
    hooks.ShowBanner(false);
    hooks.AnalyticHitScreen();
}

void Home::Start() {
    if (MusicController::Music) MusicController::Music->BG_menu();
    ServicesHooks::Get().InitProgressionAnalytics();
}

void Home::Update() {
    // Progress is saved the moment it changes, so leaving at once loses nothing.
    if (Input::BackPressed()) ExitOK();
}

void Home::ExitOK() {
    ServicesHooks::Get().Quit();
}

}  // namespace velmora
