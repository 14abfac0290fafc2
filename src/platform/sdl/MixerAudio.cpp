#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// A client configuration that names a server: a "default-server" line not commented out.
bool NamesServer(const std::string& conf) {
    std::istringstream in(conf);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, 14, "default-server") == 0) return true;
    }
    return false;
}

SoundServerProbe MachineProbe() {
    SoundServerProbe p;
    p.env = [](const char* name) { return std::getenv(name); };
    p.exists = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    };
    p.read = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    p.list = [](const std::string& dir) {
        std::vector<std::string> files;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            files.push_back(e.path().string());
        return files;
    };
    return p;
}

}  // namespace

bool SoundServerMayAnswer(const SoundServerProbe& probe) {
    auto set = [&](const char* name) -> std::string {
        const char* v = probe.env(name);
        return v ? std::string(v) : std::string();
    };
    if (!set("PULSE_SERVER").empty() || !set("PIPEWIRE_REMOTE").empty()) return true;
    std::vector<std::string> sockets = {"/run/pulse/native", "/var/run/pulse/native"};
    if (std::string d = set("PULSE_RUNTIME_PATH"); !d.empty()) sockets.push_back(d + "/native");
    if (std::string d = set("PIPEWIRE_RUNTIME_DIR"); !d.empty())
        sockets.push_back(d + "/pipewire-0");
    if (std::string d = set("XDG_RUNTIME_DIR"); !d.empty()) {
        sockets.push_back(d + "/pulse/native");
        sockets.push_back(d + "/pipewire-0");
    }
    for (auto& s : sockets)
        if (probe.exists(s)) return true;
    // A PulseAudio client starts the server itself where it may.
    std::string path = set("PATH");
    for (size_t from = 0; from <= path.size();) {
        size_t to = path.find(':', from);
        if (to == std::string::npos) to = path.size();
        if (to > from && probe.exists(path.substr(from, to - from) + "/pulseaudio")) return true;
        from = to + 1;
    }
    std::vector<std::string> confs = probe.list("/etc/pulse/client.conf.d");
    confs.push_back("/etc/pulse/client.conf");
    if (std::string c = set("XDG_CONFIG_HOME"); !c.empty())
        confs.push_back(c + "/pulse/client.conf");
    if (std::string h = set("HOME"); !h.empty()) confs.push_back(h + "/.config/pulse/client.conf");
    for (auto& c : confs)
        if (NamesServer(probe.read(c))) return true;
    return false;
}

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
    } else if (!std::getenv("SDL_AUDIODRIVER") && !HasSoundCard()) {
        // Without a card only a sound server can play; asking ALSA anyway fills standard
        // error with its complaints. Without a server either, nothing is asked: trying the
        // sound server's client library leaves half a megabyte of it in memory for good.
        if (!SoundServerMayAnswer(MachineProbe())) {
            Log::Line(
                "audio: no sound device (no sound card and no sound server), the game "
                "runs silent");
            return false;
        }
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
