#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "progress/Player.h"

namespace velmora {

class UiText;

// The current level context: which record is being played, in which mode, and the running
// score. The statics are set before the play scene loads (by the scene switch) and survive
// it; the object itself lives in the play scene.
class PLayerInfo : public Behaviour {
  public:
    static inline PLayerInfo* Info = nullptr;
    // The level being played. In arcade mode the record shared with the level list, so what
    // the play scene writes into it lands in the list; in classic mode a record of its own.
    static inline PlayerRef MapPlayer;
    static inline std::uint8_t MODE = 1;  // 1 arcade (map levels), 0 classic
    static inline int BACKGROUND = 0;     // MapPlayer->Background, copied at scene start
    static inline int m_iWinCount = 0;    // arcade wins in this program run; never stored
    static constexpr std::string_view KEY_CLASSIC_HISCORE = "classichightscore";

    int Score = 0;             // the running score of the level being played
    UiText* textlv = nullptr;  // shows the level number

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The record played when the scene is opened without a level chosen (tests, tools).
    static PlayerRef DefaultRecord(int level);
};

}  // namespace velmora
