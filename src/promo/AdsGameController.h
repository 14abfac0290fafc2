#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// The full-screen promotion of one of the studio's games, picked at random each time it
// opens. It doubles as the exit prompt: yes opens the game's store page, no leaves the
// app, close just hides it. Single instance for its scene.
class AdsGameController : public Behaviour {
  public:
    static inline AdsGameController* Instance = nullptr;

    Handle<GameObject> objAdsGameComponent;  // the panel
    Handle<UiImage> m_ImgSS;
    Handle<UiText> m_txName;  // the caption under the picture
    std::string m_strName;
    std::string m_strPackName;

    void Awake() override;
    void OnDestroy() override;

    void OpenAdsGame();
    void EnableAdsGame() { OpenAdsGame(); }
    void DisableAdsGame();
    void OnClickBtn_Yes();
    void OnClickBtn_No();
    void OnClickBtn_Close();
};

}  // namespace velmora
