#pragma once
#include "platform/core/Behaviour.h"
#include "progress/LevelChoice.h"

namespace velmora {

class UiText;

// The current level context: which record is being played, in which mode (the statics of
// LevelChoice, set before the play scene loads and surviving it), and the running score.
// The object itself lives in the play scene.
class PLayerInfo : public Behaviour, public LevelChoice {
  public:
    static inline PLayerInfo* Info = nullptr;

    int Score = 0;             // the running score of the level being played
    UiText* textlv = nullptr;  // shows the level number

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The record played when the scene is opened without a level chosen (tests, tools).
    static PlayerRef DefaultRecord(int level);
};

}  // namespace velmora
