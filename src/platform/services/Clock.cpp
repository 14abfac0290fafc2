/*
 * Reads the system's wall clock, which can jump when it is set.
 */
#include "platform/services/Clock.h"

#include <chrono>

namespace velmora {

std::int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace velmora
