#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/VoiceMix.h"
#include "platform/core/Log.h"

namespace velmora::sdl {

namespace {

// Whether the machine has a sound card of its own (Linux: an ALSA playback device).
bool HasSoundCard() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
        if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

struct MixerAudio::Impl {
    struct Seen {
        const std::int16_t* data = nullptr;
        size_t samples = 0;
        bool warned = false;
    };
    SDL_AudioDeviceID device = 0;
    VoiceMix mix;            // touched by the audio thread: only with the device locked
    std::vector<Seen> seen;  // by clip id

    static void Fill(void* self, Uint8* stream, int len) {
        auto* impl = static_cast<Impl*>(self);
        impl->mix.Render(reinterpret_cast<std::int16_t*>(stream),
                         len / int(sizeof(std::int16_t) * SoundClip::kChannels));
    }

    // The clip as the bank holds it now. The mix reads the bank's own samples (no copy: the
    // music loops are the biggest thing in memory), so a clip replaced in the bank is taken
    // up again and whatever still read the old samples is stopped first. Call locked.
    const SoundClip* ClipFor(int clip) {
        if (clip < 0) return nullptr;
        const SoundClip* c = SoundBank::Get().At(clip);
        if (size_t(clip) >= seen.size()) seen.resize(size_t(clip) + 1);
        Seen& s = seen[size_t(clip)];
        if (!c || c->samples.empty()) {
            if (!s.warned) Log::Line("audio: no sound for clip " + std::to_string(clip));
            s.warned = true;
            return nullptr;
        }
        if (s.data != c->samples.data() || s.samples != c->samples.size()) {
            if (s.data) mix.Forget(clip);
            s.data = c->samples.data();
            s.samples = c->samples.size();
        }
        return c;
    }
};

// Holds the audio thread off the mix while the game changes it.
class MixerAudio::Locked {
  public:
    explicit Locked(const Impl& impl) : device_(impl.device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Locked() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}
MixerAudio::~MixerAudio() {
    Close();
}

bool MixerAudio::IsOpen() const {
    return impl_->device != 0;
}

bool MixerAudio::Open(const char* driver) {
    if (impl_->device) return true;
    if (driver) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    } else if (!HasSoundCard()) {
        // Without a card only a sound server can play; asking ALSA anyway fills standard
        // error with its complaints.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
    }
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ok) {
        // Exactly the clips' format, so the mix needs no conversion.
        SDL_AudioSpec want{};
        want.freq = SoundClip::kRate;
        want.format = AUDIO_S16SYS;
        want.channels = SoundClip::kChannels;
        want.samples = 1024;
        want.callback = &Impl::Fill;
        want.userdata = impl_.get();
        impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        ok = impl_->device != 0;
    }
    if (!ok) {
        Log::Line(std::string("audio: no sound device (") + SDL_GetError() +
                  "), the game runs silent");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(impl_->device, 0);
    return true;
}

void MixerAudio::Close() {
    if (!impl_->device) return;
    SDL_CloseAudioDevice(impl_->device);  // the audio thread has stopped when this returns
    impl_->device = 0;
    impl_->mix.StopAll();
    impl_->seen.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Play(int voice, int clip, bool loop, float volume) {
    if (!impl_->device) return;
    Locked lock(*impl_);
    impl_->mix.Play(voice, clip, impl_->ClipFor(clip), loop, volume);
}

void MixerAudio::Stop(int voice) {
    if (!impl_->device) return;
    Locked lock(*impl_);
    impl_->mix.Stop(voice);
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (!impl_->device) return;
    Locked lock(*impl_);
    impl_->mix.SetVolume(voice, volume);
}

void MixerAudio::OneShot(int clip, float volume) {
    if (!impl_->device || volume <= 0) return;
    Locked lock(*impl_);
    impl_->mix.OneShot(clip, impl_->ClipFor(clip), volume);
}

bool MixerAudio::IsPlaying(int voice) const {
    if (!impl_->device) return false;
    Locked lock(*impl_);
    return impl_->mix.IsPlaying(voice);
}

int MixerAudio::SoundingChannels() const {
    if (!impl_->device) return 0;
    Locked lock(*impl_);
    return impl_->mix.Sounding();
}

int MixerAudio::ChannelVolume(int voice) const {
    if (!impl_->device) return -1;
    Locked lock(*impl_);
    float v = impl_->mix.VolumeOf(voice);
    return v < 0 ? -1 : int(std::lround(v * 128.0f));
}

}  // namespace velmora::sdl
