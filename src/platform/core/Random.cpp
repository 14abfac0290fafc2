#include "platform/core/Random.h"

namespace velmora {

void Random::Seed(std::uint64_t seed) {
    state_ = seed;
}

std::uint64_t Random::Next() {
    // splitmix64: small, fast and the same everywhere
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    return int(std::int64_t(min) + std::int64_t(Next() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out
    return float(Next() >> 40) / float((1u << 24) - 1);
}

}  // namespace velmora
