#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace velmora {

// The persistent music player: one looping source, one track per screen.
class MusicController : public Behaviour {
  public:
    static inline MusicController* Music = nullptr;

    enum Track { MENU, MAP, PLAY, TRACK_COUNT };
    std::vector<int> MusicClips;  // SoundBank ids: [0] home, [1] world map, [2] play
    AudioSource* audiosource = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Each starts its track from the beginning, even when it is already the one playing.
    void BG_menu() { PlayTrack(MENU); }
    void BG_map() { PlayTrack(MAP); }
    void BG_play() { PlayTrack(PLAY); }

    // Muting keeps the track running silently, so unmuting resumes where it is.
    void MusicON();
    void MusicOFF();

    static GameObject* Create();

  private:
    void PlayTrack(int index);
};

}  // namespace velmora
