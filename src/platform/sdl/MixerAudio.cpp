#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace velmora::sdl {

namespace {
constexpr int kStartChannels = 24;
constexpr int kMoreChannels = 8;

int MixVolume(float v) { return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
}  // namespace

struct MixerAudio::Impl {
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        const std::int16_t* data = nullptr;
        size_t samples = 0;
        bool warned = false;
    };
    bool open = false;
    std::vector<int> owner;  // channel -> voice, or -1
    std::vector<Chunk> chunks;  // by clip id

    int Channels() const { return int(owner.size()); }

    void Grow() {
        int n = Channels() + kMoreChannels;
        Mix_AllocateChannels(n);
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
            if (owner[size_t(c)] < 0 && !Mix_Playing(c)) return c;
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
        if (ch.chunk && ch.data == c->samples.data() && ch.samples == c->samples.size()) return ch.chunk;
        if (ch.chunk) {
            for (int k = 0; k < Channels(); ++k)
                if (Mix_GetChunk(k) == ch.chunk) Mix_HaltChannel(k);
            Mix_FreeChunk(ch.chunk);
        }
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(c->samples.data()));
        ch.chunk = Mix_QuickLoad_RAW(bytes, Uint32(c->samples.size() * sizeof(std::int16_t)));
        ch.data = c->samples.data();
        ch.samples = c->samples.size();
        if (!ch.chunk && !ch.warned) {
            Log::Line("audio: cannot load " + c->name + ": " + Mix_GetError());
            ch.warned = true;
        }
        return ch.chunk;
    }
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}
MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::IsOpen() const { return impl_->open; }

bool MixerAudio::Open(const char* driver) {
    if (impl_->open) return true;
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Exactly the clips' format, so the mixer can play them as they are.
    if (ok) ok = Mix_OpenAudioDevice(SoundClip::kRate, AUDIO_S16SYS, SoundClip::kChannels, 1024, nullptr, 0) == 0;
    if (!ok) {
        Log::Line(std::string("audio: no sound device (") + SDL_GetError() + "), the game runs silent");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kStartChannels);
    impl_->owner.assign(kStartChannels, -1);
    impl_->open = true;
    return true;
}

void MixerAudio::Close() {
    if (!impl_->open) return;
    Mix_HaltChannel(-1);
    for (auto& c : impl_->chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    impl_->chunks.clear();
    impl_->owner.clear();
    Mix_CloseAudio();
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
    Mix_HaltChannel(ch);
    if (!chunk) return;
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) Log::Line(std::string("audio: cannot play: ") + Mix_GetError());
}

void MixerAudio::Stop(int voice) {
    if (!impl_->open) return;
    // The channel goes back to the pool: sources come and go with every scene.
    int ch = impl_->ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    impl_->owner[size_t(ch)] = -1;
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (!impl_->open) return;
    int ch = impl_->ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudio::OneShot(int clip, float volume) {
    if (!impl_->open || volume <= 0) return;
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return;
    int ch = impl_->FreeChannel();
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, chunk, 0);
}

bool MixerAudio::IsPlaying(int voice) const {
    if (!impl_->open) return false;
    int ch = impl_->ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

int MixerAudio::SoundingChannels() const { return impl_->open ? Mix_Playing(-1) : 0; }

int MixerAudio::ChannelVolume(int voice) const {
    if (!impl_->open) return -1;
    int ch = impl_->ChannelOf(voice);
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

}  // namespace velmora::sdl
