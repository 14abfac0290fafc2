#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace velmora {

// The persistent effects player. Every effect plays once at full volume on the one effect
// source; effects mix, a new one never cuts a sounding one. Reached through `Sound`, e.g.
//   if (SoundController::Sound) SoundController::Sound->JewelCrash();
class SoundController : public Behaviour {
  public:
    static inline SoundController* Sound = nullptr;

    // Indexes of SoundClips, in the order the effect operations use them.
    enum Clip {
        CLICK,
        JEWEL_CRASH,
        LOCK_CRASH,
        ICE_CRASH,
        WIN_SOUND,  // not WIN: that name is the game state's
        LOSE,
        STAR_IN,
        FIRE,
        GUN,
        BOOM,
        CELL_THROW,
        CLIP_COUNT
    };

    std::vector<int> SoundClips;       // SoundBank ids, CLIP_COUNT of them
    std::vector<int> SoundGratzClips;  // combo praise, weakest first
    AudioSource* audiosource = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Click() { PlayClip(CLICK); }
    void JewelCrash() { PlayClip(JEWEL_CRASH); }
    void LockCrash() { PlayClip(LOCK_CRASH); }
    void IceCrash() { PlayClip(ICE_CRASH); }
    void Win() { PlayClip(WIN_SOUND); }
    void Lose() { PlayClip(LOSE); }
    void StarIn() { PlayClip(STAR_IN); }
    void Fire() { PlayClip(FIRE); }
    void Gun() { PlayClip(GUN); }
    void Boom() { PlayClip(BOOM); }
    void CellThrow() { PlayClip(CELL_THROW); }
    void GratzSound(int iIndex);

    void SoundON();
    void SoundOFF();

    // Builds the object a scene carries (source plus the clips by name). A scene that
    // already finds a SoundController keeps that one; the new copy removes itself.
    static GameObject* Create();

  private:
    void PlayClip(int index);
};

}  // namespace velmora
