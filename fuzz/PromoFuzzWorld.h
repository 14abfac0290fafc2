#pragma once
#include <string>

#include "platform/services/FakeSystem.h"
#include "platform/services/FakeWebClient.h"

namespace velmora::fuzz {

// One launch of the app's server check against answers the fuzzer wrote: a fresh engine,
// an in-memory settings store and the fake services, with the game's server at a fixed
// address. Everything is torn down when it goes out of scope, so inputs never meet.
class PromoFuzzWorld {
  public:
    static constexpr const char* kBase = "https://games.test/api/";
    PromoFuzzWorld();
    ~PromoFuzzWorld();
    PromoFuzzWorld(const PromoFuzzWorld&) = delete;
    PromoFuzzWorld& operator=(const PromoFuzzWorld&) = delete;

    static std::string Url(const std::string& path) { return kBase + path; }
    // Starts the persistent server object and steps frames until its check has ended and
    // every picture download with it; false if that never happens.
    bool LaunchAndRun(int maxFrames = 240);

    FakeWebClient* web = nullptr;
    FakeSystem* device = nullptr;
};

}  // namespace velmora::fuzz
