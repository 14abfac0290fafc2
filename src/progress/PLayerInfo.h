#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"
#include "progress/Player.h"

namespace velmora {

// The current level context. The statics are set before the play scene loads
// (ButtonActionController) and read by everything in it; the object itself lives in the play
// scene and keeps the running score.
class PLayerInfo : public Behaviour {
public:
    static constexpr std::string_view KEY_CLASSIC_HISCORE = "classichightscore";

    static inline PLayerInfo* Info = nullptr;
    // Arcade: the very record of DataLoader::MyData. Classic: a fresh record for the level.
    static inline PlayerRef MapPlayer = std::make_shared<Player>();
    static inline std::uint8_t MODE = 1;  // 1 arcade (map levels), 0 classic
    static inline int BACKGROUND = 0;     // MapPlayer->Background when the play scene started
    static inline int m_iWinCount = 0;    // arcade wins in this run of the program; never stored

    int Score = 0;
    UiText* textlv = nullptr;  // shows the level number

    // Info and BACKGROUND are set as the object wakes, so the background picker and the
    // board builder can read them from their own start steps.
    void Awake() override;
    // The score display (EffectSpawner) reads Info->Score and MapPlayer->Level itself when it
    // starts; here the score goes to 0 and the level text is filled in.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace velmora
