#pragma once
#include <optional>
#include <string>

namespace velmora::soak {

// What must hold after every frame of play, whatever the player does: the two jewel grids
// agree, each registered jewel's JewelPosition is its own cell, no jewel stands in a hole,
// no jewel is registered in two cells, no counter is below zero and the clock never holds
// more than the level's 270 seconds. Outside the play scene there is nothing to check.
// Returns the first broken rule, in words, or nothing.
std::optional<std::string> CheckPlayInvariants();

}  // namespace velmora::soak
