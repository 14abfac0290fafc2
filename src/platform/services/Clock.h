#pragma once
#include <cstdint>
#include <functional>

namespace velmora {

// Milliseconds since 1970-01-01 UTC. Services that plan or throttle by wall time take
// one of these so tests can step time instead of waiting for it.
using ClockFn = std::function<std::int64_t()>;

std::int64_t SystemClockMs();

}  // namespace velmora
