#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceMix.h"

namespace velmora::web {

// Sound in the page: Web Audio pulls the game's own mix (VoiceMix, as on the desktop) a block
// at a time from a script node on the main thread, where the game runs too, so no lock is
// needed. A browser starts audio only after a gesture: the context is made at once and
// resumed on the first touch, click or key.
class WebAudio : public AudioBackend {
  public:
    static constexpr int kBlockFrames = 2048;  // about 46 ms: short enough, and no underruns

    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // False (logged) when the page has no Web Audio; the game then keeps the silent recorder.
    bool Open();
    // Hidden page: the context stops (a phone would go on playing into a pocket).
    void Suspend(bool suspend);

    void Play(int voice, int clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void OneShot(int clip, float volume) override;
    bool IsPlaying(int voice) const override;

    // The script node's call: the next block of stereo frames.
    void Render(std::int16_t* out, int frames);

  private:
    const SoundClip* ClipFor(int clip);

    struct Seen {
        const std::int16_t* data = nullptr;
        std::size_t samples = 0;
        bool warned = false;
    };
    VoiceMix mix_;
    std::vector<Seen> seen_;  // by clip id
    std::vector<std::int16_t> block_;
    bool open_ = false;
};

}  // namespace velmora::web
