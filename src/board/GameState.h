#pragma once

namespace velmora {

// The values of GameController::GameState.
enum GameStateValue : int { PLAYING = 0, PAUSE = 1, WIN = 2, LOST = 3 };

}  // namespace velmora
