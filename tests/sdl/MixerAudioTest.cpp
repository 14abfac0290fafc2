// The mixer backend on SDL's dummy audio driver (no sound card needed).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// Checks how voices, one-shots, volumes and stops show up in the mixer's channel state, and what
// the sound server probe concludes from a described machine. The clips are sine waves made here:
// each frame gets the same value in slots 2i and 2i+1, so the code relies on two channels per
// frame, and the bank's id is what the tests hand to Play and OneShot. The Mixer fixture opens the
// backend and registers three clips before each of its tests. The probe test plays nothing:
// FakeMachine turns plain maps and sets into the callbacks that SoundServerMayAnswer is given.
int Tone(const std::string& name, float seconds, float hz) {
    SoundClip c;
    c.name = name;
    int frames = int(seconds * SoundClip::kRate);
    c.samples.resize(size_t(frames) * SoundClip::kChannels);
    for (int i = 0; i < frames; ++i) {
        // The peak of 8000 leaves headroom in 16 bits: three tones at full volume add up to at
        // most 24000, under 32767.
        auto v = std::int16_t(8000 * std::sin(2 * 3.14159265 * hz * i / SoundClip::kRate));
        c.samples[size_t(i) * 2] = c.samples[size_t(i) * 2 + 1] = v;
    }
    return SoundBank::Get().Add(std::move(c));
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here returns from SetUp and the test body does not run, so no test sees the ids
        // still at -1.
        if (!audio.Open("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver here";
        // The clips last seconds, so none should run out by itself while a test counts the
        // sounding channels.
        music = Tone("test_music", 10, 220);
        shot = Tone("test_shot", 5, 880);
        shot2 = Tone("test_shot2", 5, 660);
    }
    // Declared before audio, so it is built first and destroyed last; the mixer never outlives the
    // world.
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
    // The voice now plays the same clip as the first one-shot, yet both count: voice, shot and
    // shot2 make three.
    EXPECT_EQ(audio.SoundingChannels(), 3);
}

TEST_F(Mixer, ACopyOfAClipStartedAtTheSameInstantIsDropped) {
    audio.OneShot(shot, 1.0f);
    audio.OneShot(shot, 1.0f);  // would only make the first start twice as loud
    EXPECT_EQ(audio.SoundingChannels(), 1);
}

TEST_F(Mixer, MutedTrackKeepsRunningSilently) {
    audio.Play(1, music, true, 0.8f);
    // 0.8 of the full volume 128 is 102.4, held as the whole number 102.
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
        // Stop must free the channel at once: if each round kept one, a later Play would find none
        // left and the check after it would fail.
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

// Uses no fixture, because Mixer's SetUp would open a working driver first.
TEST(MixerAudio, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    test::TestWorld world;
    sdl::MixerAudio audio;
    EXPECT_FALSE(audio.Open("no-such-audio-driver"));
    int lines = 0;
    // rfind from position 0 matches only at the start of the line, so whatever follows the prefix
    // may vary; each match adds 1.
    for (auto& l : Log::Lines()) lines += l.rfind("audio: no sound device", 0) == 0;
    EXPECT_EQ(lines, 1);
    audio.Play(1, 0, true, 1.0f);  // harmless
    EXPECT_FALSE(audio.IsPlaying(1));
}

// The machine as the probe sees it: variables, paths that exist, files' text, folders.
struct FakeMachine {
    std::map<std::string, std::string> env;
    // Separate from files: a path listed only there can be read and listed but does not exist to
    // the probe.
    std::set<std::string> paths;
    std::map<std::string, std::string> files;
    // The callbacks capture this, so the machine must outlive the probe and stay where it is.
    sdl::SoundServerProbe Probe() const {
        sdl::SoundServerProbe p;
        // Like getenv, an unset name gives null while a name set to nothing gives an empty string;
        // the cases tell the two apart.
        p.env = [this](const char* n) {
            auto it = env.find(n);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        p.exists = [this](const std::string& path) { return paths.count(path) > 0; };
        // A missing file reads the same as an empty one.
        p.read = [this](const std::string& path) {
            auto it = files.find(path);
            return it == files.end() ? std::string() : it->second;
        };
        // Gives full paths, at any depth below dir. The added slash keeps siblings out: listing
        // /etc/pulse/client.conf.d finds 01-x.conf inside it but not /etc/pulse/client.conf.
        p.list = [this](const std::string& dir) {
            std::vector<std::string> in;
            for (auto& [path, text] : files)
                if (path.rfind(dir + "/", 0) == 0) in.push_back(path);
            return in;
        };
        return p;
    }
};

TEST(SoundServerProbe, FindsAServerWhereverAClientWouldAndNothingElse) {
    const std::map<std::string, std::string> session = {
        {"XDG_RUNTIME_DIR", "/run/user/1000"}, {"HOME", "/home/p"}, {"PATH", "/usr/bin:/bin"}};
    // Both settings are commented out, so this text alone must not count as naming a server.
    const std::string stock = "; default-server =\n; autospawn = yes\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::set<std::string> paths;
        std::map<std::string, std::string> files;
        bool expect;
    };
    // Several finds are paired with a near miss, such as the socket under 1000 and under 1001, or
    // the program in /usr/bin and in /opt/pa, so a probe that matches too loosely fails too.
    const Case cases[] = {
        {"a bare session: nothing to ask", {}, {}, {{"/etc/pulse/client.conf", stock}}, false},
        {"the server's address set", {{"PULSE_SERVER", "tcp:host"}}, {}, {}, true},
        {"an empty address is none", {{"PULSE_SERVER", ""}}, {}, {}, false},
        {"PipeWire's remote named", {{"PIPEWIRE_REMOTE", "pipewire-0"}}, {}, {}, true},
        {"the session's PulseAudio socket", {}, {"/run/user/1000/pulse/native"}, {}, true},
        {"the session's PipeWire socket", {}, {"/run/user/1000/pipewire-0"}, {}, true},
        {"a system-wide server", {}, {"/run/pulse/native"}, {}, true},
        {"PulseAudio's own runtime path",
         {{"PULSE_RUNTIME_PATH", "/tmp/pa"}},
         {"/tmp/pa/native"},
         {},
         true},
        {"PipeWire's own runtime folder",
         {{"PIPEWIRE_RUNTIME_DIR", "/tmp/pw"}},
         {"/tmp/pw/pipewire-0"},
         {},
         true},
        {"a socket under another user's folder does not count",
         {},
         {"/run/user/1001/pulse/native"},
         {},
         false},
        {"a server program a client would start", {}, {"/usr/bin/pulseaudio"}, {}, true},
        {"a server program outside PATH does not count", {}, {"/opt/pa/pulseaudio"}, {}, false},
        {"a default server in the system's client configuration",
         {},
         {},
         {{"/etc/pulse/client.conf", stock + "  default-server = tcp:box\n"}},
         true},
        {"in a drop-in file",
         {},
         {},
         {{"/etc/pulse/client.conf.d/01-x.conf", "default-server=a\n"}},
         true},
        {"in the user's configuration",
         {},
         {},
         {{"/home/p/.config/pulse/client.conf", "default-server = unix:/s\n"}},
         true},
        {"in the configuration folder named by the environment",
         {{"XDG_CONFIG_HOME", "/cfg"}},
         {},
         {{"/cfg/pulse/client.conf", "default-server = unix:/s\n"}},
         true},
        {"a commented default server is none",
         {},
         {},
         {{"/etc/pulse/client.conf", "# default-server = x\n;default-server = y\n"}},
         false},
    };
    for (const Case& c : cases) {
        FakeMachine m;
        m.env = session;
        // Laid over the session, so a case can add or replace a variable but not remove one: with
        // XDG_CONFIG_HOME set, HOME is still there.
        for (auto& [k, v] : c.env) m.env[k] = v;
        m.paths = c.paths;
        m.files = c.files;
        EXPECT_EQ(sdl::SoundServerMayAnswer(m.Probe()), c.expect) << c.what;
    }
}

}  // namespace
}  // namespace velmora
