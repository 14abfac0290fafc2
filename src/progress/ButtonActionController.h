#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"
#include "progress/Player.h"

namespace velmora {

// Every scene switch of the game goes through here; it also prepares the level context
// (PLayerInfo::MODE and MapPlayer) before the play scene loads. Persistent single instance.
class ButtonActionController : public Behaviour {
  public:
    static inline ButtonActionController* Click = nullptr;

    // Switch pictures: [0] music on, [1] music off, [2] sound on, [3] sound off.
    int ButtonSprite[4] = {-1, -1, -1, -1};
    // ButtonSprite[i], looked up again if the picture was not painted yet when this object
    // was made (it is made on the splash screen, before most pictures exist).
    int Sprite(int i);

    void Awake() override;
    void OnDestroy() override;

    void ClassicScene(int level);        // classic mode at `level`, loads at once
    void ArcadeScene(PlayerRef player);  // the map's record itself, loads next frame
    void SelectMap(int mode);            // 1: the map; anything else: home
    void HomeScene();
    Seq GotoScreen(std::string screen);

    // Store-only switches: they flip the stored key; the sources follow the next time a
    // screen with the switch buttons starts.
    void BMusic(UiImage* button);
    void BSound(UiImage* image);

    static GameObject* Create();
};

}  // namespace velmora
