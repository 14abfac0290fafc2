/*
 * Plays one-shot effects and praise by list position through a single audio source. Create makes
 * the clips, stores their bank ids in list order and attaches the source; the first instance to
 * awake becomes the shared one, and later ones destroy themselves.
 */
#include "audio/SoundController.h"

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
    // A duplicate destroyed by Awake also gets here, and must not clear the pointer to the
    // instance still in use.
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
    auto& bank = SoundBank::Get();
    // This has to run before the ids are looked up below. Ids are pushed in list order, so
    // PlayClip(3) plays "ice_crash".
    art::SynthEffects(bank);  // a few milliseconds; clips already made are kept
    for (auto name : audio::kEffects) sc.SoundClips.push_back(bank.Id(name));
    for (auto name : audio::kGratz) sc.SoundGratzClips.push_back(bank.Id(name));
    return obj;
}

}  // namespace velmora
