#include "audio/SoundController.h"

#include <string>

#include "audio/AudioClips.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace velmora {

void SoundController::Awake() {
    if (Sound && Sound != this) {
        Destroy(&gameObject());
        return;
    }
    Sound = this;
    DontDestroyOnLoad(&gameObject());
}

void SoundController::OnDestroy() {
    if (Sound == this) Sound = nullptr;
}

void SoundController::PlayClip(int index) {
    if (!audiosource || index < 0 || index >= int(SoundClips.size())) return;
    audiosource->PlayOneShot(SoundClips[index], 1.0f);
}

void SoundController::GratzSound(int iIndex) {
    if (!audiosource || iIndex < 0 || iIndex >= int(SoundGratzClips.size())) return;
    audiosource->PlayOneShot(SoundGratzClips[iIndex], 1.0f);
}

void SoundController::SoundON() {
    if (audiosource) audiosource->SetMute(false);
}

void SoundController::SoundOFF() {
    if (audiosource) audiosource->SetMute(true);
}

GameObject* SoundController::Create() {
    Engine::AwakeBatch batch;
    GameObject* obj = GameObject::Create("SoundController");
    auto& source = obj->AddComponent<AudioSource>();
    source.loop = false;
    auto& sc = obj->AddComponent<SoundController>();
    sc.audiosource = &source;
    for (auto name : audio::kEffects) sc.SoundClips.push_back(SoundBank::Get().Id(name));
    for (int i = 0; i < audio::kMaxGratz; ++i) {
        int id = SoundBank::Get().Id(std::string(audio::kGratzPrefix) + std::to_string(i));
        if (id < 0) break;
        sc.SoundGratzClips.push_back(id);
    }
    return obj;
}

}  // namespace velmora
