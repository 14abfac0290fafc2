#pragma once
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace velmora {
class GameController;
class JewelObj;
}  // namespace velmora

namespace velmora::soak {

// What must hold after every frame of play, whatever the player does: the two jewel grids
// agree, each registered jewel's JewelPosition is its own cell, no jewel stands in a hole,
// no jewel is registered in two cells, no counter is below zero and the clock never holds
// more than the level's 270 seconds. Outside the play scene there is nothing to check.
// Returns the first broken rule, in words, or nothing.
std::optional<std::string> CheckPlayInvariants();

// The rules that need the frames before this one, checked after every frame on top of
// CheckPlayInvariants:
// - no jewel object goes away without a way out the rules know (its removal, the reshuffle,
//   the star's entry on a plain jewel, the star's collection);
// - the star, once placed, stays registered on the board until the level is won;
// - whenever the board is still, every jewel's picture and touch area stand on its own cell.
class PlayWatch {
  public:
    PlayWatch();
    std::optional<std::string> Check();

  private:
    Handle<GameController> scene_;  // the play scene whose star is watched
    bool starPlaced_ = false;
    long long lost_ = 0;  // JewelObj::lostJewels already reported
};

}  // namespace velmora::soak
