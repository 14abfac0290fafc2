#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace velmora {

// App-wide tunables and per-run counters. Persistent single instance; the fields marked
// "remote" may be overwritten by remote configuration.
class Configure : public Behaviour {
  public:
    static inline Configure* instance = nullptr;
    static constexpr int MAX_LEVEL = 1000;  // next level is offered only below it

    std::string strAppVersion_AND;           // the build's version text
    bool bMapScene_Show_MenuRate = true;     // remote
    int iMapScene_Show_Model = 1;            // remote
    int iMapScene_ShowRate_TimeNumber = 12;  // remote: levels played between map rate popups
    int iMinLevel_ShowRate = 20;             // remote; kept for the config, no rule reads it
    int iMinLevel_ShowAdsFull = 5;           // remote: lowest level with full-screen ads
    int iMax_RateCount = 5;                  // remote
    int m_iNumLevelPlayed = 0;               // play-scene starts in this run
    bool bIsCheckOpenGameCount = false;      // open-game counter counted this run

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace velmora
