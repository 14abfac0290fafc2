#pragma once
#include <memory>
#include <vector>

#include "art/Sounds.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// The app's start: splash with a fade in and out, then the loading bar over 120 frames and
// the home screen.
class LoadingSceneScript : public Behaviour {
  public:
    static constexpr int LOADING_FRAMES = 120;

    UiImage* imgSplash = nullptr;
    UiImage* imgBG = nullptr;
    UiImage* imgLoadingBar = nullptr;  // drawn with a horizontal fill amount 0-1
    UiImage* imgLoadingBarBG = nullptr;
    UiImage* imgFade = nullptr;  // full-screen black, its opacity varies

    // The sounds are made on a worker thread while the splash shows, so no screen later
    // stalls a frame making its music.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Seq IEStart();
    Seq IEFadeIn();
    Seq IEFadeOut();
    Seq IELoading();

  private:
    void SetFade(float a);
    std::unique_ptr<art::BackgroundSynth> synth_;
    std::vector<int> shownOnce_;  // pictures given back when the scene ends
};

}  // namespace velmora
