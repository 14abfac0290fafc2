/*
 * Routes sound requests from sources to the installed backend, or to a recorder that lists what
 * would have been heard. Each AudioSource takes a voice number at construction and uses it for its
 * own clip, while one-shots carry no voice. Names are turned into SoundBank ids before a backend
 * sees them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/SoundBank.h"

namespace velmora {

namespace {
AudioBackend* g_backend = nullptr;
int g_nextVoice = 1;
}  // namespace

AudioBackend::~AudioBackend() {
    // Only the installed backend clears the pointer, so destroying an old one after its successor
    // was set leaves the successor in place.
    if (g_backend == this) g_backend = nullptr;
}

RecordingAudio& Audio::Recorder() {
    // Never destroyed: sources still sound off to it while the process exits.
    static RecordingAudio* recorder = new RecordingAudio;
    return *recorder;
}
AudioBackend& Audio::Backend() {
    return g_backend ? *g_backend : Recorder();
}
void Audio::SetBackend(AudioBackend* b) {
    g_backend = b;
}
bool Audio::HasBackend() {
    return g_backend != nullptr;
}

static std::string ClipName(int clip) {
    const SoundClip* c = SoundBank::Get().At(clip);
    return c ? c->name : std::to_string(clip);
}

void RecordingAudio::Play(int voice, int clip, bool, float volume) {
    // A muted start still marks the voice as playing, though it adds no entry to the audible list.
    if (!IsPlaying(voice)) playingVoices.push_back(voice);
    if (volume > 0) played.push_back({ClipName(clip), false, volume});
}
void RecordingAudio::Stop(int voice) {
    std::erase(playingVoices, voice);
}
void RecordingAudio::SetVolume(int, float) {}
void RecordingAudio::OneShot(int clip, float volume) {
    if (volume > 0) played.push_back({ClipName(clip), true, volume});
}
bool RecordingAudio::IsPlaying(int voice) const {
    return std::find(playingVoices.begin(), playingVoices.end(), voice) != playingVoices.end();
}

// Numbers start at 1 and are not handed out again, so stopping one source cannot silence another.
AudioSource::AudioSource() : voice_(g_nextVoice++) {}
AudioSource::~AudioSource() {
    Audio::Backend().Stop(voice_);
}

void AudioSource::SetClip(std::string_view name) {
    clip = SoundBank::Get().Id(name);
}

void AudioSource::Play() {
    if (clip < 0) return;
    Audio::Backend().Play(voice_, clip, loop, mute_ ? 0.0f : volume);
}

void AudioSource::Stop() {
    Audio::Backend().Stop(voice_);
}

void AudioSource::PlayOneShot(int clipId, float volumeScale) {
    // A muted one-shot is dropped outright, unlike Play, which starts the clip at volume 0.
    if (clipId < 0 || mute_) return;
    Audio::Backend().OneShot(clipId, volume * volumeScale);
}

void AudioSource::PlayOneShot(std::string_view name, float volumeScale) {
    PlayOneShot(SoundBank::Get().Id(name), volumeScale);
}

bool AudioSource::isPlaying() const {
    return Audio::Backend().IsPlaying(voice_);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Audio::Backend().SetVolume(voice_, m ? 0.0f : volume);
}

}  // namespace velmora
