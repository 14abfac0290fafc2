// The effects and praise jingles. Bright, short and rounded: the board makes many of
// them at once, so each one is mostly a quick strike with a soft tail.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "art/Sounds.h"
#include "art/Synth.h"
#include "platform/core/Threads.h"

namespace velmora::art {

// SynthClip hands over to this once a name matches none of the effects or praise jingles here.
SoundClip SynthMusicClip(std::string_view name);  // MusicArt.cpp

namespace {

using namespace synth;

// A bell-like tone: a few inharmonic partials that die away at different speeds.
void Bell(Track& tr, float at, float freq, float gain, float pan, float decay = 0.8f) {
    // Each partial carries its own oscillator and decay, so the high ones can fade first: with
    // decay 0.8 the lowest gets 0.8 and the next 0.8 / 1.8, about 0.44.
    struct Partial {
        Osc osc;
        Decay env;
        float amp;
    };
    const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amp[] = {1.0f, 0.45f, 0.22f, 0.1f};
    std::vector<Partial> parts;
    // the fourth partial only matters on long notes
    int count = decay < 0.5f ? 3 : 4;
    // Partials at 16 kHz or above are dropped. A 3120 Hz bell with decay 0.28 asks for three: 3120
    // and 8611 Hz stay, 16848 Hz goes.
    for (int k = 0; k < count; ++k)
        if (freq * ratio[k] < 16000)
            parts.push_back({Osc(freq * ratio[k]), Decay(decay / (1 + k * 0.8f)), amp[k]});
    // rendered down to about -45 dB; the rest would not be heard over anything
    tr.Voice(at, decay * 0.75f, gain * 0.6f, pan, [parts](float) mutable {
        float v = 0;
        for (auto& p : parts) v += p.amp * p.osc.Next() * p.env.Next();
        return v;
    });
}

// A soft plucked note with a little body.
void Pluck(Track& tr, float at, float freq, float gain, float pan, float decay = 0.5f) {
    tr.Voice(at, decay * 0.8f, gain, pan,
             [o1 = Osc(freq), o2 = Osc(2 * freq), o3 = Osc(3 * freq),
              env = Decay(decay, 0.003f)](float) mutable {
                 float e = env.Next();
                 // The overtones are scaled by e again, so they fade faster than the fundamental.
                 // At e = 0.5 the three weights are 0.5, 0.0875 and 0.015, which makes the tail
                 // purer than the strike.
                 return e * (o1.Next() + 0.35f * o2.Next() * e + 0.12f * o3.Next() * e * e);
             });
}

// A brassy note for fanfares: harmonics opening up as the note swells.
void Brass(Track& tr, float at, float len, float freq, float gain, float pan) {
    Adsr env{0.03f, 0.15f, 0.75f, 0.25f};
    std::vector<Osc> h;
    for (int k = 1; k <= 4; ++k) h.emplace_back(freq * k);
    // The voice outlasts len by the envelope's tail, which leaves room for the release after the
    // note ends.
    tr.Voice(at, len + env.Tail(), gain, pan, [=, lfo = Osc(5.5f)](float t) mutable {
        float e = env.At(t, len);
        // Vibrato eases in over the first third of a second, up to 0.4 percent of the pitch, so
        // short notes stay almost straight.
        float vib = 1 + 0.004f * lfo.Next() * std::min(1.0f, t * 3);
        // b sets how quickly the harmonics weaken, and it follows the envelope. At e = 1 it is
        // 0.85 and the fourth harmonic has about 15 percent of the first's weight; at e = 0 it is
        // 0.55 and the share is about 4 percent.
        float v = 0, b = 0.55f + 0.3f * e, amp = 1;
        for (int k = 0; k < 4; ++k) {
            amp *= b;
            v += h[k].Next(vib) * amp / (k + 1);
        }
        return v * e;
    });
}

SoundClip Click() {
    Track tr(0.09f, false);
    Noise n(5);
    HighPass hp;
    tr.Voice(0, 0.08f, 1.0f, 0, [&](float t) {
        float f = 1400 - 500 * std::min(1.0f, t / 0.03f);
        return Sine(f * t) * Strike(t, 0.05f, 0.001f) +
               0.35f * hp.Run(n.Next(), 3000) * Strike(t, 0.008f, 0.0005f);
    });
    // The effects here all finish in this order: Echo where there is one, then Master, FadeEnds
    // and ToClip. Fading last means the ends are shaped at the final level.
    tr.Master(0.7f);
    tr.FadeEnds(0.001f, 0.01f);
    // The clip's name must match the one SynthClip tests for, because the bank receives only the
    // clip and is later asked for it by that name.
    return tr.ToClip("click");
}

SoundClip JewelCrash() {
    Track tr(0.5f, false);
    Noise n(11);
    // the pop of the jewel leaving, then glassy chips
    float phase = 0;
    tr.Voice(0, 0.12f, 0.8f, 0, [&](float t) {
        float f = 900 * std::exp(-t * 9) + 300;
        // Phase is summed sample by sample so that the pitch follows f smoothly as it falls from
        // 1200 Hz towards 300 Hz. This needs one call per sample, in order.
        phase += f / kRate;
        return Sine(phase) * Strike(t, 0.1f, 0.001f);
    });
    // Each row is start time, frequency and pan.
    const float chips[][3] = {
        {0.0f, 2350, -0.4f}, {0.02f, 3120, 0.3f}, {0.045f, 4180, -0.1f}, {0.07f, 2790, 0.5f}};
    for (const auto& c : chips) Bell(tr, c[0], c[1], 0.35f, c[2], 0.28f);
    HighPass hp;
    tr.Voice(0, 0.2f, 0.35f, 0,
             [&](float t) { return hp.Run(n.Next(), 4000) * Strike(t, 0.12f, 0.001f); });
    tr.Master(0.75f);
    tr.FadeEnds(0.001f, 0.05f);
    return tr.ToClip("jewel_crash");
}

SoundClip LockCrash() {
    Track tr(0.7f, false);
    Noise n(23);
    const float partials[] = {420, 1130, 1870, 2950, 4100};
    for (int hit = 0; hit < 3; ++hit) {
        // Three hits 70 ms apart at gains 1.0, 0.7 and 0.4. Each also rings 3 percent of the base
        // pitch higher, so the lowest partial goes 420, 432.6, 445.2 Hz.
        float at = hit * 0.07f, g = 1.0f - hit * 0.3f;
        struct Ring {
            Osc osc;
            Decay env;
            float amp;
        };
        std::vector<Ring> rings;
        for (int k = 0; k < 5; ++k)
            rings.push_back({Osc(partials[k] * (1 + 0.03f * hit)), Decay(0.35f / (1 + k * 0.6f)),
                             0.5f / (1 + k * 0.5f)});
        tr.Voice(at, 0.5f, g, hit == 1 ? 0.4f : -0.2f, [rings](float) mutable {
            float v = 0;
            for (auto& r : rings) v += r.amp * r.osc.Next() * r.env.Next();
            return v;
        });
        // A new filter for each hit, so no ringing carries over from the last one. It is captured
        // by reference and dies at the end of the pass, so this relies on Voice having finished
        // with the lambda when it returns.
        BandPass bp;
        tr.Voice(at, 0.1f, g * 0.6f, 0,
                 [&](float t) { return bp.Run(n.Next(), 2500, 2) * Strike(t, 0.06f, 0.0005f); });
    }
    tr.Master(0.75f);
    tr.FadeEnds(0.001f, 0.08f);
    return tr.ToClip("lock_crash");
}

SoundClip IceCrash() {
    Track tr(0.75f, false);
    // Chip placement draws from its own generator, so it does not shift when the noise voice uses
    // more or fewer samples.
    Noise n(31), pick(37);
    HighPass hp;
    tr.Voice(0, 0.35f, 0.6f, 0,
             [&](float t) { return hp.Run(n.Next(), 5000) * Strike(t, 0.25f, 0.001f); });
    for (int i = 0; i < 14; ++i) {
        float at = pick.Unit() * 0.3f;
        // Later chips are quieter: one at 0.2 s gets gain 0.176. Bell drops the third partial
        // above about 2963 Hz and the second above about 5797 Hz, so the highest chips are nearly
        // pure tones.
        Bell(tr, at, 2800 + pick.Unit() * 4200, 0.22f * (1 - at), pick.Next() * 0.8f, 0.2f);
    }
    tr.Voice(0, 0.08f, 0.7f, 0, [&](float t) { return Sine(180 * t) * Strike(t, 0.06f, 0.001f); });
    tr.Master(0.72f);
    tr.FadeEnds(0.001f, 0.1f);
    return tr.ToClip("ice_crash");
}

SoundClip Win() {
    Track tr(2.2f, false);
    const float run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // Brass moves from left to right while the bells, an octave higher, cross the other way.
        Brass(tr, i * 0.12f, 0.1f, Midi(run[i]), 0.5f, -0.3f + 0.2f * i);
        Bell(tr, i * 0.12f, Midi(run[i] + 12), 0.25f, 0.3f - 0.2f * i, 0.6f);
    }
    // The held chord enters after the last run note has started at 0.36 s. Pan comes from pitch:
    // note 60 sits at -0.3 and note 76 at 0.5.
    for (float note : {60.0f, 67.0f, 72.0f, 76.0f})
        Brass(tr, 0.5f, 0.8f, Midi(note), 0.36f, (note - 66) / 20);
    for (int i = 0; i < 4; ++i)
        Bell(tr, 0.5f + i * 0.09f, Midi(84.0f + (i % 3) * 4), 0.15f, i % 2 ? 0.6f : -0.6f, 0.45f);
    tr.Echo(0.21f, 0.29f, 0.3f, 0.25f);
    tr.Master(0.8f);
    tr.FadeEnds(0.002f, 0.3f);
    return tr.ToClip("win");
}

SoundClip Lose() {
    Track tr(2.2f, false);
    const float fall[] = {67, 66, 65, 64};  // G4 F#4 F4 E4: the "wah wah"
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.3 s apart; the last one is held about three times as long.
        float len = i == 3 ? 0.8f : 0.26f;
        Adsr env{0.02f, 0.1f, 0.8f, 0.2f};
        float f0 = Midi(fall[i]);
        float at = i * 0.3f;
        tr.Voice(at, len + env.Tail(), 0.5f, 0, [=](float t) {
            // Only the last note droops, by 3 percent over 0.8 s, which is roughly half a
            // semitone.
            float bend = i == 3 ? 1 - 0.03f * std::min(1.0f, t / 0.8f) : 1.0f;
            float vib = 1 + 0.01f * Sine(6 * t) * std::min(1.0f, t * 2);
            float f = f0 * bend * vib;
            float e = env.At(t, len);
            // a muted trumpet: odd harmonics, darker as the note fades
            return e * (Sine(f * t) + 0.4f * e * Sine(3 * f * t) + 0.15f * e * Sine(5 * f * t));
        });
    }
    // The low notes land together with the last falling note, at 3 * 0.3 = 0.9 s.
    for (float note : {40.0f, 47.0f}) Pluck(tr, 0.9f, Midi(note), 0.4f, 0, 1.2f);
    tr.Echo(0.25f, 0.33f, 0.25f, 0.2f);
    tr.Master(0.75f);
    tr.FadeEnds(0.002f, 0.3f);
    return tr.ToClip("lose");
}

SoundClip StarIn() {
    Track tr(1.3f, false);
    const float up[] = {79, 81, 84, 86, 88, 91, 93, 96};  // G pentatonic climbing
    for (int i = 0; i < 8; ++i) Bell(tr, i * 0.05f, Midi(up[i]), 0.3f, -0.7f + 0.2f * i, 0.5f);
    Noise n(41);
    HighPass hp;
    tr.Voice(0, 0.9f, 0.12f, 0, [&](float t) {
        // A 0.3 s rise multiplied by a decay makes the hiss swell and then fade instead of
        // striking at once.
        float e = std::min(1.0f, t / 0.3f) * Strike(t, 0.9f);
        return hp.Run(n.Next(), 7000) * e;
    });
    tr.Echo(0.15f, 0.2f, 0.35f, 0.3f);
    tr.Master(0.72f);
    tr.FadeEnds(0.002f, 0.2f);
    return tr.ToClip("star_in");
}

SoundClip Fire() {
    Track tr(0.6f, false);
    Noise n(53);
    BandPass bp;
    tr.Voice(0, 0.5f, 0.9f, 0, [&](float t) {
        // The band sweeps from 600 to 5600 Hz in a quarter of a second, then stays there while the
        // decay finishes.
        float centre = 600 + 5000 * std::min(1.0f, t / 0.25f);
        return bp.Run(n.Next(), centre, 3) * std::min(1.0f, t / 0.03f) * Strike(t, 0.45f);
    });
    float phase = 0;
    tr.Voice(0, 0.35f, 0.35f, 0, [&](float t) {
        float f = 2200 * std::exp(-t * 7) + 180;
        phase += f / kRate;
        // a buzzy zap: a saw made of its first harmonics
        float v = Sine(phase) + 0.5f * Sine(2 * phase) + 0.33f * Sine(3 * phase) +
                  0.25f * Sine(4 * phase);
        return v * Strike(t, 0.3f, 0.002f);
    });
    tr.Master(0.72f);
    tr.FadeEnds(0.001f, 0.06f);
    return tr.ToClip("fire");
}

SoundClip Gun() {
    Track tr(0.3f, false);
    float phase = 0;
    tr.Voice(0, 0.25f, 1.0f, 0, [&](float t) {
        float f = 1800 * std::exp(-t * 16) + 260;
        phase += f / kRate;
        // Odd harmonics at 1, 1/3 and 1/5 are the first terms of a square wave, which gives a
        // hollow tone without the endless overtones of a true one.
        float square = Sine(phase) + Sine(3 * phase) / 3 + Sine(5 * phase) / 5;
        return square * Strike(t, 0.22f, 0.001f);
    });
    tr.Master(0.65f);
    tr.FadeEnds(0.001f, 0.04f);
    return tr.ToClip("gun");
}

SoundClip Boom() {
    Track tr(1.2f, false);
    Noise n(61);
    LowPass lp, lp2;
    tr.Voice(0, 1.1f, 1.0f, 0, [&](float t) {
        float cutoff = 2500 * std::exp(-t * 5) + 120;
        // Two low-pass filters in series cut more steeply than one. Each keeps its own running
        // state, so they cannot share an object.
        return lp2.Run(lp.Run(n.Next(), cutoff), cutoff) * 2.2f * Strike(t, 0.9f, 0.002f);
    });
    float phase = 0;
    tr.Voice(0, 0.6f, 0.9f, 0, [&](float t) {
        float f = 95 * std::exp(-t * 4) + 32;
        phase += f / kRate;
        return Sine(phase) * Strike(t, 0.55f, 0.001f);
    });
    tr.Master(0.85f);
    tr.FadeEnds(0.001f, 0.15f);
    return tr.ToClip("boom");
}

SoundClip CellThrow() {
    Track tr(0.45f, false);
    Noise n(71);
    BandPass bp;
    tr.Voice(0, 0.3f, 0.7f, 0, [&](float t) {
        float centre = 900 + 3000 * (t / 0.3f);
        // Half a sine wave over 0.3 s: silent at both ends and loudest at 0.15 s. The pluck at
        // 0.26 s overlaps its fading end.
        float e = std::sin(3.14159f * std::min(1.0f, t / 0.3f));
        return bp.Run(n.Next(), centre, 1.5f) * e;
    });
    Pluck(tr, 0.26f, Midi(88), 0.5f, 0.3f, 0.18f);
    tr.Master(0.6f);
    tr.FadeEnds(0.002f, 0.05f);
    return tr.ToClip("cell_throw");
}

// Praise jingles grow with the combo: more notes, higher, with a sparkle on top.
SoundClip Praise(int level) {
    Track tr(1.4f, false);
    const float chord[4][5] = {
        {72, 76, 79, 0, 0}, {72, 76, 79, 84, 0}, {74, 77, 81, 86, 89}, {76, 79, 83, 88, 91}};
    // Levels 0 to 3 play 3, 4, 5 and 5 notes, so the zeros padding the first two chord rows are
    // never read. Level indexes the tables unchecked and must stay in that range.
    int notes = 3 + std::min(level, 2);
    for (int i = 0; i < notes; ++i) {
        float note = chord[level][i];
        Pluck(tr, i * 0.075f, Midi(note), 0.45f, -0.5f + i * 0.25f, 0.55f);
        Bell(tr, i * 0.075f, Midi(note + 12), 0.18f, 0.5f - i * 0.25f, 0.45f);
    }
    // The sparkle starts two octaves above the chord's first note and climbs in whole tones: level
    // 3 gives 100, 102, 104, 106.
    if (level >= 2) {
        for (int i = 0; i < 4; ++i)
            Bell(tr, 0.35f + i * 0.04f, Midi(chord[level][0] + 24.0f + i * 2), 0.12f,
                 i % 2 ? 0.7f : -0.7f, 0.4f);
    }
    tr.Echo(0.18f, 0.24f, 0.3f, 0.25f);
    tr.Master(0.72f);
    tr.FadeEnds(0.002f, 0.2f);
    return tr.ToClip(std::string(kPraiseSounds[level]));
}

// Atomic because synthesis on worker threads reads it while another thread may set it.
std::atomic<bool> g_heard{true};

}  // namespace

// This affects only clips synthesized afterwards; those already in a bank are left as they are.
void SetSoundsHeard(bool heard) {
    g_heard = heard;
}

bool SoundsHeard() {
    return g_heard;
}

SoundClip SynthClip(std::string_view name) {
    // When nothing will be heard, a clip with no samples stands in. It keeps its name and loop
    // flag, so lookups still find it and the costly synthesis is skipped.
    if (!g_heard) {
        bool loops = std::find(std::begin(kMusic), std::end(kMusic), name) != std::end(kMusic);
        return SoundClip{std::string(name), {}, loops};
    }
    if (name == "click") return Click();
    if (name == "jewel_crash") return JewelCrash();
    if (name == "lock_crash") return LockCrash();
    if (name == "ice_crash") return IceCrash();
    if (name == "win") return Win();
    if (name == "lose") return Lose();
    if (name == "star_in") return StarIn();
    if (name == "fire") return Fire();
    if (name == "gun") return Gun();
    if (name == "boom") return Boom();
    if (name == "cell_throw") return CellThrow();
    for (int i = 0; i < 4; ++i)
        if (name == kPraiseSounds[i]) return Praise(i);
    return SynthMusicClip(name);
}

std::vector<std::string_view> AllSoundNames() {
    // The order matters to SynthAll, which works from the back to reach the music first.
    std::vector<std::string_view> all(std::begin(kEffectSounds), std::end(kEffectSounds));
    all.insert(all.end(), std::begin(kPraiseSounds), std::end(kPraiseSounds));
    all.insert(all.end(), std::begin(kMusic), std::end(kMusic));
    return all;
}

void SynthEffects(SoundBank& bank) {
    // Names the bank already has are skipped, so a repeated call adds only what is absent.
    for (auto name : kEffectSounds)
        if (bank.Id(name) < 0) bank.Add(SynthClip(name));
    for (auto name : kPraiseSounds)
        if (bank.Id(name) < 0) bank.Add(SynthClip(name));
}

bool SynthMusic(SoundBank& bank, std::string_view name) {
    // False means the name is not a music track. A track that is already in the bank still gives
    // true.
    if (std::find(std::begin(kMusic), std::end(kMusic), name) == std::end(kMusic)) return false;
    if (bank.Id(name) < 0) bank.Add(SynthClip(name));
    return true;
}

void SynthAll(SoundBank& bank, int threads) {
    std::vector<std::string_view> todo;
    for (auto name : AllSoundNames())
        if (bank.Id(name) < 0) todo.push_back(name);
    // Sized up front so that each worker writes only to its own slot, with no lock and no
    // reallocation.
    std::vector<SoundClip> done(todo.size());
    if (threads <= 1 || !kHasThreads) {
        for (size_t i = 0; i < todo.size(); ++i) done[i] = SynthClip(todo[i]);
    } else {
        // the long music loops first, so they do not end up last on one thread
        std::vector<size_t> order(todo.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        // No more threads than clips, and none at all when nothing is left to make.
        for (int t = 0; t < std::min<int>(threads, static_cast<int>(todo.size())); ++t)
            workers.emplace_back([&] {
                // The atomic counter gives each position to exactly one worker. With three clips,
                // order is 2, 1, 0, so the last name is taken first.
                for (size_t k = next++; k < order.size(); k = next++)
                    done[order[k]] = SynthClip(todo[order[k]]);
            });
        for (auto& w : workers) w.join();
    }
    for (auto& c : done) bank.Add(std::move(c));
}

struct BackgroundSynth::State {
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::string_view> todo;
    std::vector<SoundClip> ready;
    size_t made = 0;
    std::atomic<bool> stop{false};
    std::thread worker;

    // Without threads each Collect makes the next clip itself.
    void MakeNextInline() {
        if (made == todo.size()) return;
        ready.push_back(SynthClip(todo[made]));
        ++made;
    }
};

BackgroundSynth::BackgroundSynth(const SoundBank& bank) : state_(new State) {
    // The bank is read only here, before the worker exists; from then on clips reach a bank only
    // through Collect.
    for (auto name : AllSoundNames())
        if (bank.Id(name) < 0) state_->todo.push_back(name);
    if constexpr (!kHasThreads) return;
    State* st = state_;
    st->worker = std::thread([st] {
        for (auto name : st->todo) {
            if (st->stop) break;
            // Synthesis runs outside the lock, so Collect never waits for a whole clip to be made.
            SoundClip clip = SynthClip(name);
            std::lock_guard<std::mutex> hold(st->lock);
            st->ready.push_back(std::move(clip));
            ++st->made;
            st->finished.notify_all();
        }
    });
}

BackgroundSynth::~BackgroundSynth() {
    // The worker checks stop between clips, so destruction may wait for the one in progress. The
    // join must come before the delete because the worker still uses the state.
    state_->stop = true;
    if (state_->worker.joinable()) state_->worker.join();
    delete state_;
}

bool BackgroundSynth::Collect(SoundBank& bank) {
    if constexpr (!kHasThreads) state_->MakeNextInline();
    std::vector<SoundClip> ready;
    bool all;
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        // Swapping keeps the lock brief, and the clips are added after it is released. Reading
        // made under the same lock means a true result leaves no clip behind; with nothing to
        // make, the first call returns true.
        ready.swap(state_->ready);
        all = state_->made == state_->todo.size();
    }
    for (auto& c : ready) bank.Add(std::move(c));
    return all;
}

void BackgroundSynth::Finish(SoundBank& bank) {
    if constexpr (!kHasThreads) {
        while (state_->made < state_->todo.size()) state_->MakeNextInline();
    } else {
        std::unique_lock<std::mutex> hold(state_->lock);
        // The predicate is tested before sleeping, so a worker that has already finished causes no
        // wait.
        state_->finished.wait(hold, [this] { return state_->made == state_->todo.size(); });
    }
    // The lock above has been released by its scope here, which is necessary because Collect takes
    // the same non-recursive mutex.
    Collect(bank);
}

}  // namespace velmora::art
