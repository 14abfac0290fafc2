#pragma once
#include <string_view>

#include "progress/StoreKeys.h"
#include "services/AnalyticsEvents.h"

namespace velmora {

// What yes on a rate popup does, for the play screen's and the map's popup alike: the first
// yes ever asks for the store's in-app review, every later one opens the store page.
class RatePrompt {
  public:
    static constexpr std::string_view KEY_RATE_COUNT = store_keys::RATE_COUNT;

    static void Yes(AnalyticsEvents::RateScreen screen);
    static int RateCount();     // yes presses so far, 0 when never
    static int CurrentLevel();  // the level being played or last chosen, 0 before any
};

}  // namespace velmora
