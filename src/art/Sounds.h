#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/SoundBank.h"

// The game's sounds, synthesised in code: interleaved stereo 16-bit at 44100 Hz.
// Effects and praise jingles take a few milliseconds in all; the music loops take
// longer and can be made one at a time when their screen first needs them.
namespace velmora::art {

// The effects in the order of the sound controller's list.
inline constexpr std::string_view kEffectSounds[11] = {
    "click",   "jewel_crash", "lock_crash", "ice_crash", "win",       "lose",
    "star_in", "fire",        "gun",        "boom",      "cell_throw"};
// Combo praise, from a small cheer to a big one.
inline constexpr std::string_view kPraiseSounds[4] = {"praise_1", "praise_2", "praise_3",
                                                      "praise_4"};
// Music in the order of the music controller's list: home screen, world map, play.
// Each loops (SoundClip::loops) and is a whole number of beats long.
inline constexpr std::string_view kMusic[3] = {"music_home", "music_map", "music_play"};

// Every clip; idempotent (clips already in the bank are not made again). With
// threads > 1 the clips are made on that many worker threads; the bank is only
// touched by the calling thread.
void SynthAll(SoundBank& bank, int threads = 1);
// The effects and praise sounds only.
void SynthEffects(SoundBank& bank);
// One music loop by name; false for a name that is not a music loop.
bool SynthMusic(SoundBank& bank, std::string_view name);

// One clip by name, touching no shared state (safe on a worker thread); a clip with
// no samples for an unknown name, and for every name while sounds are not heard.
SoundClip SynthClip(std::string_view name);
// Whether anything will ever play the clips (on by default). Without a sound device the
// game runs silent: then each clip keeps its name and id but gets no samples, which saves
// the ten megabytes the music loops take and the time to make them. Set before any clip is
// made.
void SetSoundsHeard(bool heard);
bool SoundsHeard();
std::vector<std::string_view> AllSoundNames();

// Makes the clips missing from a bank on one worker thread, effects first, while the
// game goes on; finished clips move into the bank only in Collect.
class BackgroundSynth {
  public:
    explicit BackgroundSynth(const SoundBank& bank);
    ~BackgroundSynth();  // stops after the clip in hand and waits for the thread
    BackgroundSynth(const BackgroundSynth&) = delete;
    BackgroundSynth& operator=(const BackgroundSynth&) = delete;

    // Moves the clips finished so far into the bank; true once everything is in.
    bool Collect(SoundBank& bank);
    void Finish(SoundBank& bank);

  private:
    struct State;
    State* state_;
};

}  // namespace velmora::art
