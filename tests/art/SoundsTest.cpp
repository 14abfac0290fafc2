#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "art/Sounds.h"

using namespace velmora;

namespace {

// The sounds are made once for the whole test program: the music takes a while.
const SoundBank& Bank() {
    static SoundBank bank = [] {
        SoundBank b;
        art::SynthAll(b);
        return b;
    }();
    return bank;
}

double Rms(const SoundClip& c) {
    double s = 0;
    for (auto v : c.samples) s += double(v) * v;
    return std::sqrt(s / std::max<size_t>(1, c.samples.size()));
}

int Peak(const SoundClip& c) {
    int p = 0;
    for (auto v : c.samples) p = std::max(p, std::abs(int(v)));
    return p;
}

}  // namespace

TEST(Sounds, EveryNamedClipIsThereAndAudibleWithoutClipping) {
    const auto& bank = Bank();
    auto names = art::AllSoundNames();
    EXPECT_EQ(names.size(), 11u + 4u + 3u);
    for (auto name : names) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = bank.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, name);
        ASSERT_GT(c->Frames(), 0);
        EXPECT_EQ(c->samples.size() % 2, 0u);
        EXPECT_GT(Rms(*c), 300.0);   // clearly audible, not a whisper of noise
        EXPECT_LT(Peak(*c), 32000);  // headroom: never at full scale
        EXPECT_GT(Peak(*c), 8000);   // and brought up to a sensible level
    }
}

TEST(Sounds, EffectsAreShortAndMusicLoopsForSeveralSeconds) {
    const auto& bank = Bank();
    for (auto name : art::kEffectSounds) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = bank.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->loops);
        EXPECT_LT(c->Seconds(), 2.5f);
    }
    for (auto name : art::kMusic) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = bank.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->loops);
        EXPECT_GE(c->Seconds(), 8.0f);
        EXPECT_LE(c->Seconds(), 16.5f);
    }
}

// A one-shot must start and end at silence, or the mixer clicks.
TEST(Sounds, OneShotsStartAndEndQuietly) {
    const auto& bank = Bank();
    std::vector<std::string_view> shots(std::begin(art::kEffectSounds),
                                        std::end(art::kEffectSounds));
    shots.insert(shots.end(), std::begin(art::kPraiseSounds), std::end(art::kPraiseSounds));
    for (auto name : shots) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = bank.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_LT(std::abs(int(c->samples.front())), 200);
        EXPECT_LT(std::abs(int(c->samples.back())), 200);
    }
}

// The jump from a loop's last sample to its first must be no bigger than the jumps
// the music makes between neighbouring samples anyway.
TEST(Sounds, MusicLoopsJoinWithoutAClick) {
    const auto& bank = Bank();
    for (auto name : art::kMusic) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = bank.Find(name);
        ASSERT_NE(c, nullptr);
        const auto& s = c->samples;
        size_t frames = s.size() / 2;
        std::vector<int> steps;
        for (size_t i = 1; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch)
                steps.push_back(std::abs(s[i * 2 + ch] - s[(i - 1) * 2 + ch]));
        std::sort(steps.begin(), steps.end());
        int typical = steps[steps.size() * 99 / 100];  // 99th percentile of ordinary steps
        for (int ch = 0; ch < 2; ++ch) {
            int seam = std::abs(s[ch] - s[(frames - 1) * 2 + ch]);
            EXPECT_LE(seam, typical) << "channel " << ch;
        }
        // and the loop is a whole number of beats of a tempo with whole-sample beats
        bool whole = false;
        for (int bpm : {84, 90, 98, 100, 105, 120, 126, 140})
            if (44100 * 60 % bpm == 0 && frames % (44100 * 60 / bpm) == 0) whole = true;
        EXPECT_TRUE(whole) << frames << " frames";
    }
}

TEST(Sounds, SynthesisIsRepeatableAndIdempotent) {
    SoundBank bank;
    art::SynthEffects(bank);
    int count = bank.Count();
    art::SynthEffects(bank);
    EXPECT_EQ(bank.Count(), count);
    EXPECT_EQ(count, 15);
    // the same name always gives the same samples
    auto a = art::SynthClip("jewel_crash"), b = art::SynthClip("jewel_crash");
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_TRUE(art::SynthClip("no_such_sound").samples.empty());
    EXPECT_FALSE(art::SynthMusic(bank, "click"));
    EXPECT_TRUE(art::SynthMusic(bank, "music_home"));
    EXPECT_EQ(bank.Count(), 16);
}

TEST(Sounds, ParallelAndBackgroundSynthesisGiveTheSameClips) {
    SoundBank parallel;
    art::SynthAll(parallel, 3);
    SoundBank background;
    {
        art::BackgroundSynth synth(background);
        synth.Finish(background);
    }
    const auto& serial = Bank();
    ASSERT_EQ(parallel.Count(), serial.Count());
    ASSERT_EQ(background.Count(), serial.Count());
    for (auto name : art::AllSoundNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(parallel.Find(name)->samples, serial.Find(name)->samples);
        EXPECT_EQ(background.Find(name)->samples, serial.Find(name)->samples);
    }
}

TEST(Sounds, UnheardClipsKeepTheirNamesAndIdsWithoutSamples) {
    // A silent run still finds every clip by name (the controllers keep ids), and the
    // music keeps looping; nothing is made. Heard again, the clips are the same as ever.
    art::SetSoundsHeard(false);
    SoundBank silent;
    art::SynthEffects(silent);
    for (auto name : art::kMusic) EXPECT_TRUE(art::SynthMusic(silent, name));
    {
        art::BackgroundSynth synth(silent);
        synth.Finish(silent);
    }
    art::SetSoundsHeard(true);
    auto names = art::AllSoundNames();
    ASSERT_EQ(silent.Count(), int(names.size()));
    for (auto name : names) {
        SCOPED_TRACE(std::string(name));
        const SoundClip* c = silent.Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->samples.empty());
        EXPECT_EQ(c->loops, Bank().Find(name)->loops);
    }
    EXPECT_EQ(art::SynthClip("jewel_crash").samples, Bank().Find("jewel_crash")->samples);
}
