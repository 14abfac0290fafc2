#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace velmora::sdl {

namespace {
constexpr int kStartChannels = 24;
constexpr int kMoreChannels = 8;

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

int MixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// SDL_mixer is opened only once a sound device is known to exist: the library brings some
// fifteen others with it (MIDI synthesis, module players, JACK, readline...) that cost a few
// megabytes of memory in a game that only plays its own samples, and nothing at all without
// a sound card.
struct MixerLibrary {
    void* handle = nullptr;
    int (*OpenAudioDevice)(int, Uint16, int, int, const char*, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*Playing)(int) = nullptr;
    Mix_Chunk* (*GetChunk)(int) = nullptr;

    template <class F>
    bool Find(F& fn, const char* name) {
        fn = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
        return fn != nullptr;
    }

    bool Load() {
        if (handle) return true;
        for (const char* file : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL2_mixer.dll",
                                 "libSDL2_mixer-2.0.0.dylib"})
            if ((handle = SDL_LoadObject(file))) break;
        if (!handle) return false;
        bool ok = Find(OpenAudioDevice, "Mix_OpenAudioDevice") &&
                  Find(CloseAudio, "Mix_CloseAudio") &&
                  Find(AllocateChannels, "Mix_AllocateChannels") &&
                  Find(QuickLoad_RAW, "Mix_QuickLoad_RAW") && Find(FreeChunk, "Mix_FreeChunk") &&
                  Find(PlayChannelTimed, "Mix_PlayChannelTimed") &&
                  Find(HaltChannel, "Mix_HaltChannel") && Find(Volume, "Mix_Volume") &&
                  Find(Playing, "Mix_Playing") && Find(GetChunk, "Mix_GetChunk");
        if (!ok) {
            SDL_UnloadObject(handle);
            handle = nullptr;
        }
        return ok;
    }
};

MixerLibrary& Mix() {
    static MixerLibrary lib;
    return lib;
}
}  // namespace

struct MixerAudio::Impl {
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        const std::int16_t* data = nullptr;
        size_t samples = 0;
        bool warned = false;
    };
    bool open = false;
    std::vector<int> owner;     // channel -> voice, or -1
    std::vector<Chunk> chunks;  // by clip id

    int Channels() const { return int(owner.size()); }

    void Grow() {
        int n = Channels() + kMoreChannels;
        Mix().AllocateChannels(n);
        owner.resize(size_t(n), -1);
    }

    int ChannelOf(int voice) const {
        for (int c = 0; c < Channels(); ++c)
            if (owner[size_t(c)] == voice) return c;
        return -1;
    }

    // A channel no source owns and nothing plays on.
    int FreeChannel() {
        for (int c = 0; c < Channels(); ++c)
            if (owner[size_t(c)] < 0 && !Mix().Playing(c)) return c;
        int first = Channels();
        Grow();
        return first;
    }

    // The clip as the mixer sees it. The mixer reads the SoundBank's own samples (no copy:
    // the music loops are the biggest thing in memory), so a clip replaced in the bank is
    // taken up again and the channels still reading the old samples are stopped first.
    Mix_Chunk* ChunkFor(int clip) {
        const SoundClip* c = SoundBank::Get().At(clip);
        if (clip < 0) return nullptr;
        if (size_t(clip) >= chunks.size()) chunks.resize(size_t(clip) + 1);
        Chunk& ch = chunks[size_t(clip)];
        if (!c || c->samples.empty()) {
            if (!ch.warned) Log::Line("audio: no sound for clip " + std::to_string(clip));
            ch.warned = true;
            return nullptr;
        }
        if (ch.chunk && ch.data == c->samples.data() && ch.samples == c->samples.size())
            return ch.chunk;
        if (ch.chunk) {
            for (int k = 0; k < Channels(); ++k)
                if (Mix().GetChunk(k) == ch.chunk) Mix().HaltChannel(k);
            Mix().FreeChunk(ch.chunk);
        }
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(c->samples.data()));
        ch.chunk = Mix().QuickLoad_RAW(bytes, Uint32(c->samples.size() * sizeof(std::int16_t)));
        ch.data = c->samples.data();
        ch.samples = c->samples.size();
        if (!ch.chunk && !ch.warned) {
            Log::Line("audio: cannot load " + c->name + ": " + SDL_GetError());
            ch.warned = true;
        }
        return ch.chunk;
    }
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}
MixerAudio::~MixerAudio() {
    Close();
}

bool MixerAudio::IsOpen() const {
    return impl_->open;
}

bool MixerAudio::Open(const char* driver) {
    if (impl_->open) return true;
    if (driver) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    } else if (!HasSoundCard()) {
        // Without a card only a sound server can play; asking ALSA anyway fills standard
        // error with its complaints.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
    }
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Only a device that really opens is worth the mixer library.
    if (ok) {
        SDL_AudioSpec want{}, have{};
        want.freq = SoundClip::kRate;
        want.format = AUDIO_S16SYS;
        want.channels = SoundClip::kChannels;
        want.samples = 1024;
        SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        ok = probe != 0;
        if (probe) SDL_CloseAudioDevice(probe);
    }
    if (ok && !Mix().Load()) {
        Log::Line(std::string("audio: cannot load SDL_mixer (") + SDL_GetError() +
                  "), the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Exactly the clips' format, so the mixer can play them as they are.
    if (ok)
        ok = Mix().OpenAudioDevice(SoundClip::kRate, AUDIO_S16SYS, SoundClip::kChannels, 1024,
                                   nullptr, 0) == 0;
    if (!ok) {
        Log::Line(std::string("audio: no sound device (") + SDL_GetError() +
                  "), the game runs silent");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix().AllocateChannels(kStartChannels);
    impl_->owner.assign(kStartChannels, -1);
    impl_->open = true;
    return true;
}

void MixerAudio::Close() {
    if (!impl_->open) return;
    Mix().HaltChannel(-1);
    for (auto& c : impl_->chunks)
        if (c.chunk) Mix().FreeChunk(c.chunk);
    impl_->chunks.clear();
    impl_->owner.clear();
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->open = false;
}

void MixerAudio::Play(int voice, int clip, bool loop, float volume) {
    if (!impl_->open) return;
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    int ch = impl_->ChannelOf(voice);
    if (ch < 0) {
        ch = impl_->FreeChannel();
        impl_->owner[size_t(ch)] = voice;
    }
    Mix().HaltChannel(ch);
    if (!chunk) return;
    Mix().Volume(ch, MixVolume(volume));
    if (Mix().PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0)
        Log::Line(std::string("audio: cannot play: ") + SDL_GetError());
}

void MixerAudio::Stop(int voice) {
    if (!impl_->open) return;
    // The channel goes back to the pool: sources come and go with every scene.
    int ch = impl_->ChannelOf(voice);
    if (ch < 0) return;
    Mix().HaltChannel(ch);
    impl_->owner[size_t(ch)] = -1;
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (!impl_->open) return;
    int ch = impl_->ChannelOf(voice);
    if (ch >= 0) Mix().Volume(ch, MixVolume(volume));
}

void MixerAudio::OneShot(int clip, float volume) {
    if (!impl_->open || volume <= 0) return;
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return;
    int ch = impl_->FreeChannel();
    Mix().Volume(ch, MixVolume(volume));
    Mix().PlayChannelTimed(ch, chunk, 0, -1);
}

bool MixerAudio::IsPlaying(int voice) const {
    if (!impl_->open) return false;
    int ch = impl_->ChannelOf(voice);
    return ch >= 0 && Mix().Playing(ch) != 0;
}

int MixerAudio::SoundingChannels() const {
    return impl_->open ? Mix().Playing(-1) : 0;
}

int MixerAudio::ChannelVolume(int voice) const {
    if (!impl_->open) return -1;
    int ch = impl_->ChannelOf(voice);
    return ch < 0 ? -1 : Mix().Volume(ch, -1);
}

}  // namespace velmora::sdl
