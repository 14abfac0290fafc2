#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>

namespace velmora::soak {

// The bot plays games on the real play scene until `levels` levels have been played, about
// half arcade and half classic, each mode alternating greedy and random play. Arcade levels
// are drawn from all 500; a classic game counts every level it reaches. The play invariants
// are checked after every frame. Returns 0 when they always held, 1 at the first broken
// one (named on `out`).
int RunSoak(int levels, std::uint64_t seed, double pause, std::ostream& out);

// Kills the game `kills` times with SIGKILL: each round forks a player that plays arcade
// levels in order with its progress in `folder`, and kills it at a random moment, often
// during a level's end. After each kill the store must open, "DATA" must hold 500 whole
// records and every level the player had confirmed as saved must still be won. Returns 0
// when every round held, 1 otherwise.
int RunKillTest(int kills, const std::filesystem::path& folder, std::uint64_t seed,
                std::ostream& out);

// One player of the kill test (runs until it is killed); reports on `signalFd` with one
// byte: 'E' when a level's end begins, 'W' when a won level is confirmed saved.
int RunKillChild(const std::filesystem::path& folder, std::uint64_t seed, int signalFd);

}  // namespace velmora::soak
