/*
 * Turns a lost focus into a level pause, and does nothing unless a level with a Timer is in play.
 */
#include "level/FocusPause.h"

#include "level/Timer.h"
#include "platform/core/Log.h"
#include "play/GameController.h"

namespace velmora {

bool OnAppFocusLost() {
    GameController* game = GameController::action;
    if (!game || game->GameState != PLAYING || !Timer::timer) return false;
    Log::Line("Focus lost: level paused");
    Timer::timer->Pause();
    return true;
}

}  // namespace velmora
