#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace velmora {

// The game's own mix of music and effects into one stereo stream, with room to spare.
// A cascade asks for a dozen effects in one frame, most of them the same clip: summed as
// they are, identical starts add up in phase and clip at once. So a clip sounds at most
// kPerClip times at once (a newer start takes over its oldest copy), a start of a clip that
// began less than kRetrigger seconds ago is dropped (it would only make that start louder),
// and at most kOneShots effects sound together (a newer one takes over the oldest). What is
// left goes through fixed gains that leave headroom, and a peak limiter keeps every sample
// at or under kCeiling of full scale.
//
// Not thread-safe: the window's backend calls it with the audio device locked.
class VoiceMix {
  public:
    static constexpr int kPerClip = 3;
    static constexpr int kOneShots = 12;
    static constexpr float kRetrigger = 0.03f;  // seconds
    static constexpr float kEffectGain = 0.6f;  // every effect at full volume
    static constexpr float kMusicGain = 0.55f;  // a looping voice at full volume
    static constexpr float kCeiling = 0.89f;    // about -1 dB of full scale
    static constexpr float kRelease = 0.08f;    // seconds for the limiter to let go (1/e)

    // `clip` is the bank's clip; the mix reads its samples in place, so the caller stops
    // the voices of a clip (Forget) before the bank lets go of its samples.
    void Play(int voice, int clipId, const SoundClip* clip, bool loop, float volume);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    // False when the start was dropped (a copy of the clip has only just begun).
    bool OneShot(int clipId, const SoundClip* clip, float volume);
    void Forget(int clipId);  // stops everything that plays the clip
    void StopAll();

    bool IsPlaying(int voice) const;
    int Sounding() const;             // voices and one-shots playing now
    float VolumeOf(int voice) const;  // -1 without such a voice
    int SoundingCopies(int clipId) const;

    // Mixes the next `frames` stereo frames into `out` (interleaved, overwritten).
    void Render(std::int16_t* out, int frames);

    float LimiterGain() const { return gain_; }  // 1: the limiter is not holding anything back

  private:
    struct Voice {
        int owner = -1;  // the source's voice, or -1 for a one-shot
        int clip = -1;
        const std::int16_t* data = nullptr;
        std::int64_t frames = 0, pos = 0;
        bool loop = false;
        float volume = 1;
        std::int64_t started = 0;  // mix time in frames
    };
    std::vector<Voice> voices_;
    std::vector<float> mix_;  // one render's frames, stereo
    std::int64_t now_ = 0;    // frames mixed so far
    float gain_ = 1;
    Voice* Owned(int voice);
    const Voice* Owned(int voice) const;
    void Start(Voice& v, int clipId, const SoundClip* clip, bool loop, float volume);
};

}  // namespace velmora
