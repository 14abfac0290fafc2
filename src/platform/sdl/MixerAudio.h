#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace velmora::sdl {

// Plays the SoundBank's clips on SDL's audio device through the game's own mix (VoiceMix:
// voice caps, headroom and a limiter, so a cascade never clips). Every source (voice) plays
// its own clip, so music loops on its voice; one-shots mix over each other. Muting sets the
// voice's volume to 0 and leaves the track running.
class MixerAudio : public AudioBackend {
  public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device (SDL's choice, or the named audio driver). Without one it logs
    // a single line and returns false; the game then keeps the silent recorder.
    bool Open(const char* driver = nullptr);
    void Close();
    bool IsOpen() const;

    void Play(int voice, int clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void OneShot(int clip, float volume) override;
    bool IsPlaying(int voice) const override;

    int SoundingChannels() const;        // voices playing now (muted ones count)
    int ChannelVolume(int voice) const;  // 0..128, -1 without such a voice

  private:
    struct Impl;
    class Locked;
    std::unique_ptr<Impl> impl_;
};

// Whether a sound server (PulseAudio or PipeWire) could answer on this machine, as far as
// the environment and the files show without connecting: a server address set, a server's
// socket in place, a server program that a client would start, or a default server written
// in a client's configuration. `env` reads a variable (nullptr when unset), `exists` says
// whether a path is there, `read` gives a file's text (empty when it cannot be read), `list`
// the files in a folder.
struct SoundServerProbe {
    std::function<const char*(const char*)> env;
    std::function<bool(const std::string&)> exists;
    std::function<std::string(const std::string&)> read;
    std::function<std::vector<std::string>(const std::string&)> list;
};
bool SoundServerMayAnswer(const SoundServerProbe& probe);

}  // namespace velmora::sdl
