#pragma once
// A small additive/subtractive synthesiser for the game's sounds: oscillators,
// envelopes, filters and a stereo track that notes are mixed into. A looping track
// wraps: whatever sounds past its end is added at its start, so a loop's last sample
// runs on into its first one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/compat/BitCast.h"

namespace velmora::art::synth {

constexpr float kRate = float(SoundClip::kRate);
constexpr float kTwoPi = 6.28318530718f;

// Fractional part, also of negative numbers. Truncation instead of std::floor, which
// is a library call on plain x86-64 and would dominate the synthesis time.
inline float Wrap01(float x) {
    float f = x - static_cast<float>(static_cast<std::int64_t>(x));
    return f < 0 ? f + 1 : f;
}
// One period of a waveform made of harmonics with the given amplitudes, read by phase.
class Wavetable {
  public:
    explicit Wavetable(std::initializer_list<float> harmonics);
    float At(float turns) const {
        float x = Wrap01(turns) * kSize;
        int i = static_cast<int>(x);
        if (i >= kSize) i = kSize - 1;
        return t_[i] + (t_[i + 1] - t_[i]) * (x - i);
    }

  private:
    static constexpr int kSize = 2048;
    std::vector<float> t_;
};

// One period of sine in 4096 steps, built at compile time.
struct SineTable {
    static constexpr int kSize = 4096;
    float v[kSize + 1] = {};
    constexpr SineTable() {
        for (int i = 0; i <= kSize; ++i) {
            // Taylor series about 0 after folding the angle into [-pi, pi]
            double x = 6.283185307179586 * i / kSize;
            if (x > 3.141592653589793) x -= 6.283185307179586;
            double term = x, sum = x;
            for (int k = 1; k < 12; ++k) {
                term *= -x * x / ((2 * k) * (2 * k + 1));
                sum += term;
            }
            v[i] = static_cast<float>(sum);
        }
    }
};
inline constexpr SineTable kSineTable{};

// Sine of a phase in turns (0..1 is one period), from the table.
inline float Sine(float turns) {
    float x = Wrap01(turns) * SineTable::kSize;
    int i = static_cast<int>(x);
    if (i >= SineTable::kSize) i = SineTable::kSize - 1;
    return kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * (x - i);
}

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float Midi(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// e^x for x <= 0 to about 1e-4, without libm: envelopes call it for every sample.
inline float FastExp(float x) {
    float t = std::max(x, -80.0f) * 1.44269504f;  // as a power of two
    int i = static_cast<int>(t);
    if (float(i) > t) --i;
    float fi = float(i), f = t - fi;
    // a cubic for 2^f on [0, 1] that is exact at both ends, so e^x never exceeds 1
    float p = 1.0f + f * (0.6954f + f * (0.2264f + f * 0.0782f));
    return BitCast<float>(static_cast<std::int32_t>((i + 127) << 23)) * p;
}

class Noise {
  public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
    float Next() {  // uniform in [-1, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    float Unit() { return (Next() + 1) * 0.5f; }

  private:
    std::uint32_t s_;
};

// One-pole filters; cutoff in Hz may change every sample.
class LowPass {
  public:
    float Run(float x, float cutoff) {
        float a = 1.0f - FastExp(-kTwoPi * cutoff / kRate);
        y_ += a * (x - y_);
        return y_;
    }

  private:
    float y_ = 0;
};

class HighPass {
  public:
    float Run(float x, float cutoff) { return x - lp_.Run(x, cutoff); }

  private:
    LowPass lp_;
};

// State-variable band-pass with resonance q (0.5 broad .. 10 sharp).
class BandPass {
  public:
    float Run(float x, float centre, float q) {
        float f = 2.0f * Sine(0.5f * std::min(centre, kRate * 0.2f) / kRate);
        low_ += f * band_;
        float high = x - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

  private:
    float low_ = 0, band_ = 0;
};

// A sine oscillator that keeps its own phase: cheaper and more exact than sin(f t)
// for long notes.
struct Osc {
    float phase = 0, inc = 0;
    explicit Osc(float freq, float start = 0)
        : phase(Wrap01(start)), inc(freq / float(SoundClip::kRate)) {}
    float Next() {
        float x = phase * SineTable::kSize;
        int i = static_cast<int>(x);
        float v = kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * (x - i);
        phase += inc;
        if (phase >= 1) phase -= 1;
        return v;
    }
    // advance at `scale` times the base rate (vibrato, pitch bends)
    float Next(float scale) {
        float v = Sine(phase);
        phase = Wrap01(phase + inc * scale);
        return v;
    }
};

// Exponential fall to -60 dB in decay60 seconds, one multiply per sample, with a short
// linear attack so a strike does not click.
struct Decay {
    float level = 1, k = 1, attack = 0, t = 0;
    explicit Decay(float decay60, float attackSeconds = 0.002f)
        : k(std::exp(-6.9f / (decay60 * float(SoundClip::kRate)))), attack(attackSeconds) {}
    float Next() {
        float a = t < attack ? t / attack : 1.0f;
        t += 1.0f / float(SoundClip::kRate);
        float v = level * a;
        level *= k;
        return v;
    }
};

// Attack / decay-to-sustain / release envelope; `length` is when the release starts.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float length) const {
        if (t < 0) return 0;
        if (t >= length) {
            // the release starts from wherever the note had got to
            float r = (t - length) / release;
            return r >= 1 ? 0 : Level(length) * (1 - r) * (1 - r);
        }
        return Level(t);
    }
    float Level(float t) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / decay;
        return sustain;
    }
    float Tail() const { return release; }
};

// Exponential fall from 1 with the given time to reach -60 dB, after a short attack.
inline float Strike(float t, float decay60, float attack = 0.002f) {
    if (t < 0) return 0;
    float a = t < attack ? t / attack : 1.0f;
    return a * FastExp(-6.9f * t / decay60);
}

// A stereo mixing track.
class Track {
  public:
    Track(float seconds, bool loops);
    int Frames() const { return frames_; }
    bool Loops() const { return loops_; }

    // Mixes fn(t) for t in [0, length) seconds starting at `start` seconds; pan -1..1.
    template <class Fn>
    void Voice(float start, float length, float gain, float pan, Fn&& fn) {
        int first = static_cast<int>(std::lround(start * kRate));
        int n = static_cast<int>(length * kRate);
        float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
        int k = first;
        if (loops_) k = (k % frames_ + frames_) % frames_;
        // the last 2 ms fade out, so a voice cut once it is too quiet to hear ends
        // without a step
        const int fade = std::min(n, 88);
        for (int i = 0; i < n; ++i, ++k) {
            float v = fn(i / kRate);
            if (i >= n - fade) v *= float(n - i) / fade;
            if (loops_) {
                if (k >= frames_) k -= frames_;
            } else if (k < 0 || k >= frames_) {
                continue;
            }
            l_[k] += v * gl;
            r_[k] += v * gr;
        }
    }

    // Stereo echo (left and right taps at different delays). On a loop the echo runs
    // around the loop until it has died away, so it also wraps without a seam.
    void Echo(float delayL, float delayR, float feedback, float mix);
    // Gentle saturation then scaling so the loudest sample sits at `peak` of full scale.
    void Master(float peak);
    // Short fades at both ends of a one-shot so it starts and stops without a click.
    void FadeEnds(float in, float out);
    SoundClip ToClip(std::string name) const;

  private:
    int frames_;
    bool loops_;
    std::vector<float> l_, r_;
};

}  // namespace velmora::art::synth
