#pragma once
#include <map>
#include <string>
#include <vector>

#include "audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"

namespace velmora::test {

// A mixer stand-in that keeps each voice's track position, so tests can tell a muted track
// that runs on from one that was stopped or restarted. Installed for one test's lifetime.
class MusicProbe : public AudioBackend {
  public:
    struct Voice {
        int clip = -1;
        bool playing = false;
        float volume = 1;
        double position = 0;  // seconds into the track
        int starts = 0;
    };
    std::map<int, Voice> voices;
    std::vector<std::string> heard;  // one-shots at a volume above 0

    MusicProbe() {
        // The players look their clips up by name; give every name a short clip.
        for (auto n : audio::kMusic) AddClip(std::string(n));
        for (auto n : audio::kEffects) AddClip(std::string(n));
        for (auto n : audio::kGratz) AddClip(std::string(n));
        Audio::SetBackend(this);
    }
    ~MusicProbe() override { Audio::SetBackend(nullptr); }

    void Play(int voice, int clip, bool, float volume) override {
        Voice& v = voices[voice];
        v = {clip, true, volume, 0, v.starts + 1};
    }
    void Stop(int voice) override { voices[voice].playing = false; }
    void SetVolume(int voice, float volume) override { voices[voice].volume = volume; }
    void OneShot(int clip, float volume) override {
        if (volume > 0) heard.push_back(SoundBank::Get().At(clip)->name);
    }
    bool IsPlaying(int voice) const override {
        auto it = voices.find(voice);
        return it != voices.end() && it->second.playing;
    }
    void Tick(double seconds) {
        for (auto& [id, v] : voices)
            if (v.playing) v.position += seconds;
    }
    // The voice now playing `clip` (nullptr if none).
    const Voice* Playing(std::string_view clip) const {
        int id = SoundBank::Get().Id(clip);
        for (auto& [voice, v] : voices)
            if (v.playing && v.clip == id) return &v;
        return nullptr;
    }
    int Heard(std::string_view clip) const {
        int n = 0;
        for (auto& h : heard) n += h == clip;
        return n;
    }

  private:
    static void AddClip(std::string name) {
        SoundClip c;
        c.name = std::move(name);
        c.samples.assign(200, 0);
        SoundBank::Get().Add(std::move(c));
    }
};

}  // namespace velmora::test
