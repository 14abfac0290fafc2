// The sound mix leaves headroom: a busy cascade's effects, mixed over the play music with the
// game's own clips, never reach full scale, while the same starts summed as they are do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "art/Sounds.h"
#include "jewels/JewelObj.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceMix.h"
#include "platform/core/Time.h"
#include "support/PlayWorld.h"

namespace velmora {
namespace {

constexpr int kFramesPerStep = SoundClip::kRate / 60;  // one game frame of sound

// What the game asked the sound device for, frame by frame.
class TimedRecorder : public AudioBackend {
  public:
    struct Start {
        std::int64_t frame;
        int clip;
        float volume;
        int voice;  // -1 for a one-shot
        bool loop;
    };
    std::vector<Start> starts;
    void Play(int voice, int clip, bool loop, float volume) override {
        starts.push_back({Time::frameCount, clip, volume, voice, loop});
    }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    void OneShot(int clip, float volume) override {
        starts.push_back({Time::frameCount, clip, volume, -1, false});
    }
    bool IsPlaying(int) const override { return true; }
};

std::int16_t Peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
    return std::int16_t(std::min(p, 32767));
}

TEST(MixHeadroom, BusyCascadeNeverReachesFullScale) {
    TimedRecorder rec;
    test::PlayWorld w;
    Audio::SetBackend(&rec);
    // A row lightning across a row of column lightnings, with bombs up and down every
    // column: one removal sets off seven sweeps and fourteen blasts within a few frames, and
    // the refills after them make new lines.
    std::vector<test::PlayWorld::Put> puts;
    for (int x = 0; x < 7; ++x) {
        puts.push_back({x, 4, x == 3 ? "0h" : "0v"});
        puts.push_back({x, 1, "0b"});
        puts.push_back({x, 7, "0b"});
    }
    w.StartArcade(test::PlayWorld::FullMap(1));
    w.Layout(test::PlayWorld::With(test::PlayWorld::kQuiet, puts));
    std::int64_t from = Time::frameCount;
    w.Jewel(3, 4).Destroy();
    w.Settle(15);
    Audio::SetBackend(nullptr);

    // The game's real clips, by the ids the bank gave their names.
    std::map<int, SoundClip> clips;
    for (const auto& s : rec.starts)
        if (!clips.count(s.clip)) clips[s.clip] = art::SynthClip(SoundBank::Get().At(s.clip)->name);
    SoundClip music = art::SynthClip("music_play");
    int oneShots = 0;
    for (const auto& s : rec.starts) oneShots += s.voice < 0 && s.frame >= from;
    ASSERT_GE(oneShots, 20) << "the fixture is not a busy cascade (" << rec.starts.size()
                            << " starts)";

    // As the device would get it: the play music looping, the effects starting on the
    // frame the game asked for them.
    VoiceMix mix;
    mix.Play(1, 999, &music, true, 1.0f);
    std::int64_t last = rec.starts.back().frame + 180;
    std::vector<std::int16_t> out(size_t(kFramesPerStep) * 2);
    std::vector<int> naive;  // the same starts summed as they are, at full volume
    std::int16_t peak = 0;
    float lowestGain = 1;
    size_t next = 0;
    for (std::int64_t f = from; f < last; ++f) {
        for (; next < rec.starts.size() && rec.starts[next].frame <= f; ++next) {
            const auto& s = rec.starts[next];
            if (s.frame < from || s.voice >= 0) continue;
            mix.OneShot(s.clip, &clips[s.clip], s.volume);
            const SoundClip& c = clips[s.clip];
            size_t at = size_t(f - from) * kFramesPerStep * 2;
            if (naive.size() < at + c.samples.size()) naive.resize(at + c.samples.size(), 0);
            for (size_t i = 0; i < c.samples.size(); ++i)
                naive[at + i] += int(float(c.samples[i]) * s.volume);
        }
        mix.Render(out.data(), kFramesPerStep);
        peak = std::max(peak, Peak(out));
        lowestGain = std::min(lowestGain, mix.LimiterGain());
    }
    int naivePeak = 0;
    for (int v : naive) naivePeak = std::max(naivePeak, std::abs(v));
    EXPECT_GE(naivePeak, 32767) << "summed as they are, these effects would clip";
    EXPECT_LT(peak, 32767);
    EXPECT_LE(peak, int(VoiceMix::kCeiling * 32767.0f) + 1);
    RecordProperty("naive_peak", naivePeak);
    RecordProperty("mix_peak", peak);
    RecordProperty("lowest_limiter_gain", std::to_string(lowestGain));
}

SoundClip Square(int frames, std::int16_t level) {
    SoundClip c;
    c.name = "square";
    c.samples.resize(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        c.samples[size_t(i) * 2] = c.samples[size_t(i) * 2 + 1] =
            std::int16_t((i / 50) % 2 ? level : -level);
    return c;
}

TEST(VoiceMix, CapsCopiesOfAClipAndEffectsInAll) {
    SoundClip longClip = Square(SoundClip::kRate * 2, 20000);
    const int gap = int(VoiceMix::kRetrigger * SoundClip::kRate) + 1;
    std::vector<std::int16_t> out(size_t(gap) * 2);
    VoiceMix mix;
    // One clip started again and again: only its newest kPerClip copies sound.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(mix.OneShot(7, &longClip, 1.0f));
        EXPECT_FALSE(mix.OneShot(7, &longClip, 1.0f)) << "a copy of the same instant";
        mix.Render(out.data(), gap);
    }
    EXPECT_EQ(mix.SoundingCopies(7), VoiceMix::kPerClip);
    // Many different clips: at most kOneShots at once, the music voice besides.
    mix.Play(1, 100, &longClip, true, 1.0f);
    for (int clip = 20; clip < 40; ++clip) EXPECT_TRUE(mix.OneShot(clip, &longClip, 1.0f));
    EXPECT_EQ(mix.Sounding(), VoiceMix::kOneShots + 1);
    EXPECT_TRUE(mix.IsPlaying(1));
    // Loud as it is, the sum stays under the ceiling.
    mix.Render(out.data(), gap);
    EXPECT_LE(Peak(out), int(VoiceMix::kCeiling * 32767.0f) + 1);
    EXPECT_LT(mix.LimiterGain(), 1.0f);
}

TEST(VoiceMix, LimiterLetsGoAndQuietSoundPassesUntouched) {
    SoundClip loud = Square(SoundClip::kRate / 10, 32000);
    SoundClip quiet = Square(SoundClip::kRate, 4000);
    VoiceMix mix;
    std::vector<std::int16_t> out(size_t(SoundClip::kRate) * 2);
    mix.OneShot(1, &loud, 1.0f);
    mix.OneShot(2, &loud, 1.0f);
    mix.OneShot(3, &loud, 1.0f);
    mix.Render(out.data(), SoundClip::kRate / 10);
    EXPECT_LT(mix.LimiterGain(), 0.9f);
    mix.OneShot(4, &quiet, 1.0f);
    mix.Render(out.data(), SoundClip::kRate / 2);  // the loud ones have ended
    EXPECT_GT(mix.LimiterGain(), 0.99f);
    // A lone quiet clip comes out at the effect gain, not squashed.
    mix.Render(out.data(), 1000);
    EXPECT_NEAR(Peak(std::vector<std::int16_t>(out.begin(), out.begin() + 2000)),
                4000 * VoiceMix::kEffectGain, 60);
}

TEST(VoiceMix, MutedTrackKeepsItsPlace) {
    SoundClip ramp;
    ramp.samples.resize(size_t(SoundClip::kRate) * 2);
    for (size_t i = 0; i < ramp.samples.size(); ++i) ramp.samples[i] = std::int16_t(i / 8);
    VoiceMix mix;
    std::vector<std::int16_t> out(2000);
    mix.Play(5, 1, &ramp, true, 0.0f);
    mix.Render(out.data(), 1000);  // silent, but the track moved on
    EXPECT_EQ(Peak(out), 0);
    mix.SetVolume(5, 1.0f);
    mix.Render(out.data(), 1000);
    EXPECT_NEAR(out[0], int(2000 / 8 * VoiceMix::kMusicGain), 2);
}

}  // namespace
}  // namespace velmora
