#pragma once
#include <cstdint>

namespace velmora {

// The game's one random source. Seeded by tests and simulations; the same seed gives the same
// game on every machine (our own generator, not the standard library's distributions).
class Random {
  public:
    static void Seed(std::uint64_t seed);
    // Integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max] (both ends possible).
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static std::uint64_t Next();
    static std::uint64_t State() { return state_; }

  private:
    static inline std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace velmora
