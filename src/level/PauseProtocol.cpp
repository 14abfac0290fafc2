/*
 * Switches the game state, the clock tick and jewel moves together, skipping a part whose object
 * is absent. Calls are not counted: one Release sets PLAYING again after any number of Suspends.
 */
#include "level/PauseProtocol.h"

#include "level/TimerUpdate.h"
#include "play/GameController.h"

namespace velmora {

void PauseProtocol::Suspend() {
    if (auto* gc = GameController::action) gc->GameState = PAUSE;
    if (TimerUpdate::Instance) TimerUpdate::Instance->disableUpdateTick();
    if (auto* gc = GameController::action) gc->DisbaleMoveJewel();
}

void PauseProtocol::Release() {
    if (auto* gc = GameController::action) gc->GameState = PLAYING;
    if (TimerUpdate::Instance) TimerUpdate::Instance->enableUpdateTick();
    if (auto* gc = GameController::action) gc->EnableMoveJewel();
}

}  // namespace velmora
