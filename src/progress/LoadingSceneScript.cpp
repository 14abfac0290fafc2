#include "progress/LoadingSceneScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Picture.h"
#include "progress/ServicesHooks.h"

namespace velmora {

void LoadingSceneScript::Awake() {
    synth_ = std::make_unique<art::BackgroundSynth>(SoundBank::Get());
}

void LoadingSceneScript::Update() {
    if (synth_ && synth_->Collect(SoundBank::Get())) synth_.reset();
}

void LoadingSceneScript::OnDestroy() {
    // Left early (the app is closing): keep what is made; the rest is made on demand.
    if (synth_) synth_->Collect(SoundBank::Get());
    synth_.reset();
    // The splash shows once a run: 1.5 MB nothing draws again. (The loading backdrop stays:
    // the world map's panels stand on it too.)
    for (int id : shownOnce_) PictureBank::Get().Release(id);
}

void LoadingSceneScript::Start() {
    if (imgSplash) shownOnce_.push_back(imgSplash->picture);
    StartSequence(IEStart());
}

void LoadingSceneScript::SetFade(float a) {
    if (imgFade) imgFade->color = {0, 0, 0, Clamp01(a)};
}

Seq LoadingSceneScript::IEStart() {
    StartSequence(IEFadeIn());
    ServicesHooks::Get().SetNotificationOffline();
    co_await Wait(1.5f);
    StartSequence(IEFadeOut());
    co_await Wait(1.5f);
    for (UiImage* img : {imgBG, imgLoadingBar, imgLoadingBarBG})
        if (img) img->owner()->SetActive(true);
    StartSequence(IEFadeIn());
    StartSequence(IELoading());
}

Seq LoadingSceneScript::IEFadeIn() {
    float a = 1;
    SetFade(a);
    while (a > 0) {
        co_await NextFrame();
        a -= Time::deltaTime;
        SetFade(a);
    }
}

Seq LoadingSceneScript::IEFadeOut() {
    float a = 0;
    SetFade(a);
    while (a < 1) {
        co_await NextFrame();
        a += Time::deltaTime;
        SetFade(a);
    }
}

Seq LoadingSceneScript::IELoading() {
    // Counted in frames, not seconds: the bar takes 120 frames whatever the frame rate.
    for (int i = 0; i < LOADING_FRAMES; ++i) {
        if (imgLoadingBar) imgLoadingBar->fillAmount += 1.0f / LOADING_FRAMES;
        co_await EndOfFrame();
    }
    if (synth_) synth_->Finish(SoundBank::Get());
    synth_.reset();
    Engine::Get().LoadScene("HomeScene");
}

}  // namespace velmora
