#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// A native-style promotion block: each time it becomes visible it shows a random game of
// the native-style catalogue. The first block to wake is `Instance`; later ones live on
// beside it without taking its place.
class AdsNativeGameController : public Behaviour {
  public:
    static inline AdsNativeGameController* Instance = nullptr;

    Handle<UiImage> m_ImgSS;
    Handle<UiText> txText;
    std::string m_strName;
    std::string m_strPackName;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OpenAdsGame();  // picks and shows a game, without sound
    void OnClickBtn_Yes();
    void OnClickBtn_No();
    void OnClickBtn_Close() {}
    void DisableAdsGame() {}
};

}  // namespace velmora
