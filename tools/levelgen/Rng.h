#pragma once

#include <cstdint>

namespace levelgen {

// splitmix64: tiny, fast and bit-exact on every compiler and standard library, which is
// what a generator whose output is committed needs. Never replace it with std::
// distributions: their results differ between libstdc++ and libc++.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // One independent stream per (purpose, level), so retuning one level never shifts the
    // random draws of any other level.
    static Rng For(std::uint64_t purpose, std::uint64_t level) {
        Rng mix(0x56454C4D4F524131ull ^ (purpose * 0x9E3779B97F4A7C15ull));
        for (std::uint64_t i = 0; i <= level % 7; ++i) mix.Next();
        return Rng(mix.Next() ^ (level * 0xD1B54A32D192ED03ull));
    }

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform integer in [0, bound). The modulo bias is below 2^-50 for our small bounds.
    int Below(int bound) {
        return bound <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(bound));
    }

    // Uniform integer in [lo, hi].
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

    // Uniform double in [0, 1), built from 53 bits so it is exact everywhere.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    bool Chance(double p) { return Unit() < p; }

  private:
    std::uint64_t state_;
};

}  // namespace levelgen
