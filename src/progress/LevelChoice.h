#pragma once
#include <cstdint>
#include <string_view>

#include "progress/Player.h"
#include "progress/StoreKeys.h"

namespace velmora {

// The level the next play scene opens, and in which mode. The map and the home screen
// choose it; the play scene reads it through PLayerInfo, which derives from this, so
// PLayerInfo::MODE and LevelChoice::MODE are one variable. It lives here, below the play
// folders, because the screens that choose a level must not reach up into play.
struct LevelChoice {
    // The level being played. In arcade mode the record shared with the level list, so what
    // the play scene writes into it lands in the list; in classic mode a record of its own.
    static inline PlayerRef MapPlayer;
    static inline std::uint8_t MODE = 1;  // 1 arcade (map levels), 0 classic
    static inline int BACKGROUND = 0;     // MapPlayer->Background, copied at scene start
    static inline int m_iWinCount = 0;    // arcade wins in this program run; never stored
    static constexpr std::string_view KEY_CLASSIC_HISCORE = store_keys::CLASSIC_HISCORE;
};

}  // namespace velmora
