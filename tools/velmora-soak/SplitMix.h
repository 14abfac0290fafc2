#pragma once
#include <cstdint>

namespace velmora::soak {

// The tool's own random source (SplitMix64), so its choices never draw from the game's.
class SplitMix {
  public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n > 0 ? int(Next() % std::uint64_t(n)) : 0; }

  private:
    std::uint64_t state_;
};

}  // namespace velmora::soak
