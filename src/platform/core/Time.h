#pragma once
#include <cstdint>

namespace velmora {

// The engine's clocks, read once per frame by everything that moves.
struct Time {
    static inline double time = 0;  // scaled seconds since the engine started
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline float deltaTime = 0;  // scaled; inside FixedUpdate it is fixedDeltaTime
    static inline float unscaledDeltaTime = 0;
    static inline float smoothDeltaTime = 1.0f / 60.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1.0f;
    static inline std::int64_t frameCount = 0;
    static void Reset() {
        time = unscaledTime = fixedTime = 0;
        deltaTime = unscaledDeltaTime = 0;
        smoothDeltaTime = 1.0f / 60.0f;
        timeScale = 1.0f;
        frameCount = 0;
    }
};

}  // namespace velmora
