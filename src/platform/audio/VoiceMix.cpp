/*
 * Mixes the sources' tracks and the one-shots into 16-bit stereo from a single list of voices. A
 * source's voice is found again by its owner number, while a negative owner marks a one-shot.
 * Render advances the voices, drops the finished ones and limits the sum. It also moves now_, the
 * frame count that Start stamps on a voice and OneShot measures ages against.
 */
#include "platform/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>

namespace velmora {

VoiceMix::Voice* VoiceMix::Owned(int voice) {
    for (Voice& v : voices_)
        if (v.owner == voice) return &v;
    return nullptr;
}

const VoiceMix::Voice* VoiceMix::Owned(int voice) const {
    for (const Voice& v : voices_)
        if (v.owner == voice) return &v;
    return nullptr;
}

void VoiceMix::Start(Voice& v, int clipId, const SoundClip* clip, bool loop, float volume) {
    v.clip = clipId;
    // The samples are borrowed, not copied, so a clip's voices have to be dropped with Forget
    // before its samples are replaced or freed.
    v.data = clip->samples.data();
    v.frames = clip->Frames();
    v.pos = 0;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.started = now_;
}

void VoiceMix::Play(int voice, int clipId, const SoundClip* clip, bool loop, float volume) {
    if (!clip || clip->Frames() == 0) {
        // A missing or empty clip still ends what the voice was playing, as a new Play would.
        Stop(voice);
        return;
    }
    Voice* v = Owned(voice);
    if (!v) {
        voices_.push_back({});
        v = &voices_.back();
        v->owner = voice;
    }
    Start(*v, clipId, clip, loop, volume);
}

void VoiceMix::Stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.owner == voice; });
}

void VoiceMix::SetVolume(int voice, float volume) {
    if (Voice* v = Owned(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool VoiceMix::OneShot(int clipId, const SoundClip* clip, float volume) {
    if (!clip || clip->Frames() == 0 || volume <= 0) return false;
    Voice* oldestCopy = nullptr;
    Voice* oldestShot = nullptr;
    int copies = 0, shots = 0;
    for (Voice& v : voices_) {
        if (v.owner >= 0) continue;
        ++shots;
        if (!oldestShot || v.started < oldestShot->started) oldestShot = &v;
        if (v.clip != clipId) continue;
        ++copies;
        // Age is counted in rendered frames, so a second request for the same clip between two
        // Render calls has age 0 and is refused.
        if (now_ - v.started < std::int64_t(kRetrigger * SoundClip::kRate)) return false;
        if (!oldestCopy || v.started < oldestCopy->started) oldestCopy = &v;
    }
    // The per-clip limit is applied first and restarts that clip's oldest copy; otherwise a full
    // set of one-shots gives up its oldest, whatever its clip. Sources' voices were skipped above,
    // so effects cannot cut off music.
    Voice* slot = copies >= kPerClip ? oldestCopy : shots >= kOneShots ? oldestShot : nullptr;
    if (!slot) {
        voices_.push_back({});
        slot = &voices_.back();
    }
    Start(*slot, clipId, clip, false, volume);
    return true;
}

void VoiceMix::Forget(int clipId) {
    std::erase_if(voices_, [clipId](const Voice& v) { return v.clip == clipId; });
}

void VoiceMix::StopAll() {
    voices_.clear();
}

bool VoiceMix::IsPlaying(int voice) const {
    return Owned(voice) != nullptr;
}

int VoiceMix::Sounding() const {
    return int(voices_.size());
}

float VoiceMix::VolumeOf(int voice) const {
    const Voice* v = Owned(voice);
    return v ? v->volume : -1.0f;
}

int VoiceMix::SoundingCopies(int clipId) const {
    int n = 0;
    for (const Voice& v : voices_) n += v.owner < 0 && v.clip == clipId;
    return n;
}

void VoiceMix::Render(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    mix_.assign(size_t(frames) * 2, 0.0f);
    constexpr float kScale = 1.0f / 32768.0f;
    for (Voice& v : voices_) {
        float g = v.volume * (v.owner >= 0 ? kMusicGain : kEffectGain) * kScale;
        if (g <= 0) {
            // Muted: the track goes on silently, so unmuting picks it up where it is.
            v.pos += frames;
            // A 1000-frame loop at 900 that skips 256 frames lands on 156, just where audible
            // playback would be.
            if (v.loop && v.frames > 0) v.pos %= v.frames;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= v.frames) {
                if (!v.loop) break;
                v.pos = 0;
            }
            mix_[size_t(i) * 2] += float(v.data[v.pos * 2]) * g;
            mix_[size_t(i) * 2 + 1] += float(v.data[v.pos * 2 + 1]) * g;
            ++v.pos;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.frames; });
    // The limiter: a peak over the ceiling pulls the gain down at once (nothing gets
    // through louder), and the gain comes back smoothly once the peaks are gone.
    const float release = 1.0f - std::exp(-1.0f / (kRelease * float(SoundClip::kRate)));
    for (int i = 0; i < frames; ++i) {
        float& l = mix_[size_t(i) * 2];
        float& r = mix_[size_t(i) * 2 + 1];
        float peak = std::max(std::fabs(l), std::fabs(r));
        // If the ceiling were 0.9, a peak of 1.8 at full gain would need 0.5. Both channels share
        // the gain, which keeps the stereo balance.
        float need = peak * gain_ > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = need < gain_ ? need : gain_ + (1.0f - gain_) * release;
        // The release step can lift the gain slightly too far for this very frame, so it is capped
        // again before conversion to 16 bits.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        out[size_t(i) * 2] = std::int16_t(std::lround(l * gain_ * 32767.0f));
        out[size_t(i) * 2 + 1] = std::int16_t(std::lround(r * gain_ * 32767.0f));
    }
    now_ += frames;
}

}  // namespace velmora
