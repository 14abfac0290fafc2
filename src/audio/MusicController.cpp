#include "audio/MusicController.h"

#include "audio/AudioClips.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"

namespace velmora {

void MusicController::Awake() {
    if (Music && Music != this) {
        Destroy(&gameObject());
        return;
    }
    Music = this;
    DontDestroyOnLoad(&gameObject());
}

void MusicController::OnDestroy() {
    if (Music == this) Music = nullptr;
}

void MusicController::PlayTrack(int index) {
    if (!audiosource || index < 0 || index >= int(MusicClips.size())) return;
    if (MusicClips[index] < 0 && index < int(std::size(audio::kMusic))) {
        // The loading screen makes the loops in the background; a screen reached without
        // it (a test, a tool) has its loop made the first time it asks.
        auto& bank = SoundBank::Get();
        MusicClips[index] = bank.Id(audio::kMusic[index]);
        if (MusicClips[index] < 0) {
            art::SynthMusic(bank, audio::kMusic[index]);
            MusicClips[index] = bank.Id(audio::kMusic[index]);
        }
    }
    audiosource->clip = MusicClips[index];
    audiosource->Play();
}

void MusicController::MusicON() {
    if (audiosource) audiosource->SetMute(false);
}

void MusicController::MusicOFF() {
    if (audiosource) audiosource->SetMute(true);
}

GameObject* MusicController::Create() {
    Engine::AwakeBatch batch;
    GameObject* obj = GameObject::Create("MusicController");
    auto& source = obj->AddComponent<AudioSource>();
    source.loop = true;  // the tracks are cut to loop seamlessly
    auto& mc = obj->AddComponent<MusicController>();
    mc.audiosource = &source;
    for (auto name : audio::kMusic) mc.MusicClips.push_back(SoundBank::Get().Id(name));
    return obj;
}

}  // namespace velmora
