#pragma once

namespace velmora {

// Points the progress screens' service hooks (ServicesHooks) at the game's real facades:
// the ad object, the analytics events, the first-launch notifications and the map's rate
// rule. A hook whose facade is missing at the time of the
// call falls back to the logging stand-in it had before. Safe to call more than once.
void ConnectServiceHooks();

// Installs the level's calls into the ad object and the level events (LevelServices).
// Scene builders call it first thing; safe to call more than once.
void ConnectLevelServices();

}  // namespace velmora
