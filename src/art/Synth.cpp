/*
 * Turns note buffers into finished clips. A Track holds two float channels of equal length; Echo
 * adds a wet copy, Master sets the level from the loudest sample, FadeEnds shapes the ends and
 * ToClip writes 16-bit pairs without altering the track. Echo can raise the peak, so Master has to
 * come after it for its level to hold.
 */
#include "art/Synth.h"

#include <algorithm>
#include <array>

namespace velmora::art::synth {

// The table has kSize + 1 entries because At reads entry i + 1 when it interpolates, even for the
// last step.
Wavetable::Wavetable(std::initializer_list<float> harmonics) : t_(kSize + 1, 0.0f) {
    float top = 1e-9f;
    for (int i = 0; i <= kSize; ++i) {
        float v = 0;
        int k = 1;
        for (float a : harmonics) v += a * std::sin(kTwoPi * k++ * i / kSize);
        t_[i] = v;
        top = std::max(top, std::fabs(v));
    }
    for (float& v : t_) v /= top;
}

Track::Track(float seconds, bool loops)
    : frames_(std::max(1, static_cast<int>(std::lround(seconds * kRate)))),
      loops_(loops),
      l_(size_t(frames_), 0.0f),
      r_(size_t(frames_), 0.0f) {}

void Track::Echo(float delayL, float delayR, float feedback, float mix) {
    int dl = std::max(1, static_cast<int>(delayL * kRate));
    int dr = std::max(1, static_cast<int>(delayR * kRate));
    std::vector<float> wl(size_t(frames_), 0.0f), wr(size_t(frames_), 0.0f);
    // wet[i] = (dry[i - d] + wet[i - d] * feedback), crossed between channels for width
    feedback = std::clamp(feedback, 0.01f, 0.9f);
    // A loop repeats the pass until the echo has fallen to a thousandth, since wl and wr carry
    // over from pass to pass. With feedback 0.5 that takes about 10 repeats; a 0.4 s delay in an 8
    // s loop gives 10 * 0.05 = 0.5 laps, rounded up to 1, so 2 passes.
    int passes = loops_ ? 1 + static_cast<int>(std::ceil(std::log(0.001f) / std::log(feedback) *
                                                         std::max(dl, dr) / float(frames_)))
                        : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int i = 0; i < frames_; ++i) {
            int il = i - dl, ir = i - dr;
            if (loops_) {
                while (il < 0) il += frames_;
                while (ir < 0) ir += frames_;
            }
            float inL = il >= 0 ? r_[il] + wr[il] * feedback : 0.0f;
            float inR = ir >= 0 ? l_[ir] + wl[ir] * feedback : 0.0f;
            wl[i] = inL;
            wr[i] = inR;
        }
    for (int i = 0; i < frames_; ++i) {
        l_[i] += wl[i] * mix;
        r_[i] += wr[i] * mix;
    }
}

void Track::Master(float peak) {
    // The tiny floor keeps a silent track from dividing by zero.
    float top = 1e-9f;
    for (int i = 0; i < frames_; ++i) top = std::max({top, std::fabs(l_[i]), std::fabs(r_[i])});
    // normalise to 1, round off the very loudest moments (x (1.5 - x^2 / 2) is a soft
    // knee that reaches 1 at 1), then set the level
    float k = 1.0f / top;
    auto knee = [](float x) { return x * (1.5f - 0.5f * x * x); };
    for (int i = 0; i < frames_; ++i) {
        l_[i] = knee(l_[i] * k) * peak;
        r_[i] = knee(r_[i] * k) * peak;
    }
}

void Track::FadeEnds(float in, float out) {
    int a = std::min(frames_, static_cast<int>(in * kRate));
    int b = std::min(frames_, static_cast<int>(out * kRate));
    for (int i = 0; i < a; ++i) {
        float g = float(i) / a;
        l_[i] *= g;
        r_[i] *= g;
    }
    for (int i = 0; i < b; ++i) {
        float g = float(i) / b;
        l_[frames_ - 1 - i] *= g;
        r_[frames_ - 1 - i] *= g;
    }
}

SoundClip Track::ToClip(std::string name) const {
    SoundClip clip;
    clip.name = std::move(name);
    clip.loops = loops_;
    clip.samples.resize(size_t(frames_) * 2);
    for (int i = 0; i < frames_; ++i) {
        auto q = [](float v) {
            float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
            // Adding half away from zero turns the truncating cast into rounding; -1 becomes
            // -32767, so both signs share one range.
            return static_cast<std::int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
        };
        clip.samples[size_t(i) * 2] = q(l_[i]);
        clip.samples[size_t(i) * 2 + 1] = q(r_[i]);
    }
    return clip;
}

}  // namespace velmora::art::synth
