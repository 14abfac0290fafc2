// The mixer backend on SDL's dummy audio driver (no sound card needed).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

int Tone(const std::string& name, float seconds, float hz) {
    SoundClip c;
    c.name = name;
    int frames = int(seconds * SoundClip::kRate);
    c.samples.resize(size_t(frames) * SoundClip::kChannels);
    for (int i = 0; i < frames; ++i) {
        auto v = std::int16_t(8000 * std::sin(2 * 3.14159265 * hz * i / SoundClip::kRate));
        c.samples[size_t(i) * 2] = c.samples[size_t(i) * 2 + 1] = v;
    }
    return SoundBank::Get().Add(std::move(c));
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!audio.Open("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver here";
        music = Tone("test_music", 10, 220);
        shot = Tone("test_shot", 5, 880);
        shot2 = Tone("test_shot2", 5, 660);
    }
    test::TestWorld world;
    sdl::MixerAudio audio;
    int music = -1, shot = -1, shot2 = -1;
};

TEST_F(Mixer, MusicLoopsOnItsOwnVoiceWhileOneShotsMix) {
    audio.Play(1, music, true, 1.0f);
    audio.OneShot(shot, 1.0f);
    audio.OneShot(shot2, 0.5f);  // does not cut the first one
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_EQ(audio.SoundingChannels(), 3);
    audio.Play(1, shot, false, 1.0f);  // a new clip on the voice replaces its old one
    EXPECT_EQ(audio.SoundingChannels(), 3);
}

TEST_F(Mixer, ACopyOfAClipStartedAtTheSameInstantIsDropped) {
    audio.OneShot(shot, 1.0f);
    audio.OneShot(shot, 1.0f);  // would only make the first start twice as loud
    EXPECT_EQ(audio.SoundingChannels(), 1);
}

TEST_F(Mixer, MutedTrackKeepsRunningSilently) {
    audio.Play(1, music, true, 0.8f);
    EXPECT_EQ(audio.ChannelVolume(1), 102);
    audio.SetVolume(1, 0.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_EQ(audio.ChannelVolume(1), 0);
    audio.SetVolume(1, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_EQ(audio.ChannelVolume(1), 128);
}

TEST_F(Mixer, StoppedVoiceGivesItsChannelBack) {
    for (int voice = 1; voice <= 100; ++voice) {  // far more sources than channels
        audio.Play(voice, music, true, 1.0f);
        EXPECT_TRUE(audio.IsPlaying(voice));
        audio.Stop(voice);
        EXPECT_FALSE(audio.IsPlaying(voice));
    }
    EXPECT_EQ(audio.SoundingChannels(), 0);
}

TEST_F(Mixer, MissingClipIsOneLogLine) {
    audio.OneShot(12345, 1.0f);
    audio.OneShot(12345, 1.0f);
    EXPECT_EQ(Log::Count("audio: no sound for clip 12345"), 1);
    EXPECT_EQ(audio.SoundingChannels(), 0);
}

TEST(MixerAudio, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    test::TestWorld world;
    sdl::MixerAudio audio;
    EXPECT_FALSE(audio.Open("no-such-audio-driver"));
    int lines = 0;
    for (auto& l : Log::Lines()) lines += l.rfind("audio: no sound device", 0) == 0;
    EXPECT_EQ(lines, 1);
    audio.Play(1, 0, true, 1.0f);  // harmless
    EXPECT_FALSE(audio.IsPlaying(1));
}

}  // namespace
}  // namespace velmora
