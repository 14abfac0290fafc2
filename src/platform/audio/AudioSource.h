#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

// What plays the sound: the SDL mixer in the window, a recorder in tests. One voice per
// source plays its own clip (music); one-shots mix over each other.
class AudioBackend {
  public:
    // A backend that goes away while sources still exist hands them back to the recorder.
    virtual ~AudioBackend();
    // `voice` identifies the source; a new Play on a voice replaces what it played.
    virtual void Play(int voice, int clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0 keeps the track running silently
    virtual void OneShot(int clip, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

// Records what would have sounded; installed by default so headless runs are silent.
class RecordingAudio : public AudioBackend {
  public:
    struct Entry {
        std::string clip;
        bool oneShot;
        float volume;
    };
    void Play(int voice, int clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void OneShot(int clip, float volume) override;
    bool IsPlaying(int voice) const override;
    std::vector<Entry> played;  // audible starts and one-shots only (volume > 0)
    std::vector<int> playingVoices;
};

class Audio {
  public:
    static AudioBackend& Backend();
    static void SetBackend(AudioBackend* b);  // nullptr: back to the recorder
    static bool HasBackend();                 // false while the recorder stands in
    static RecordingAudio& Recorder();
};

// A sound source on an object, as a scene editor would place one.
class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    int clip = -1;  // SoundBank id
    bool loop = false;
    float volume = 1.0f;
    void SetClip(std::string_view name);
    void Play();
    void Stop();
    void PlayOneShot(int clipId, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view name, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Muting keeps the track running silently, so unmuting picks it up where it is.
    bool mute() const { return mute_; }
    void SetMute(bool m);

  private:
    int voice_;
    bool mute_ = false;
};

}  // namespace velmora
