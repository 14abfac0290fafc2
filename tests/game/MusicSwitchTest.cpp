/*
 * Checks the music and effect switches, and the players behind them, from a button press down to
 * what reaches the mixer. Each test opens a scene in a test world, presses buttons or calls the
 * players, then reads the probe's voices and list of heard clips. The stored keys are inverted: 1
 * means off, while 0 or a missing key means on. The probe's track time moves only through Tick,
 * apart from the world's own steps, so positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "MusicProbe.h"
#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/render/Ui.h"
#include "progress/ButtonActionController.h"
#include "progress/SoundMusicButtonControll.h"
#include "scenes/PersistentObjects.h"

namespace velmora {
namespace {

// Members are destroyed in reverse order, so the world goes first and the probe is still installed
// while its objects are torn down.
struct Music : ::testing::Test {
    test::MusicProbe probe;  // before the world, so the players find their clips
    test::TestWorld w;
    // Looked up on each call rather than kept, because a scene load replaces the canvas and its
    // components.
    SoundMusicButtonControll* Switches() {
        return Engine::Get().Find("HomeCanvas")->Get<SoundMusicButtonControll>();
    }
    void OpenHome() {
        test::RegisterProgressScenes();
        w.LoadScene("HomeScene");
        // The buttons apply the stored switches when they start, so a step must follow the load
        // before a test looks at them.
        w.Step();
    }
};

TEST_F(Music, AFreshInstallPlaysMusicAndEffects) {
    OpenHome();
    const auto* track = probe.Playing("music_home");
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->volume, 0.0f);
    Engine::Get().Find("Info")->Get<UiButton>()->Click();
    EXPECT_EQ(probe.Heard("click"), 1);
    // Playing and clicking must not write the switches: a missing key already counts as on.
    EXPECT_FALSE(SettingsStore::Get().HasKey("MUSIC"));
    EXPECT_FALSE(SettingsStore::Get().HasKey("SOUND"));
}

TEST_F(Music, MutingKeepsTheTrackRunningAndUnmutingResumesIt) {
    OpenHome();
    probe.Tick(2.0);
    Switches()->BMusic();
    EXPECT_EQ(SettingsStore::Get().GetInt("MUSIC"), 1);
    EXPECT_TRUE(w.Logged("MUSIC OFF"));
    // The pointer stays good through later calls, since the probe keeps voices in a std::map and
    // erases none. The checks after the second press therefore read the live voice.
    const auto* track = probe.Playing("music_home");
    ASSERT_NE(track, nullptr) << "muted, not stopped";
    EXPECT_EQ(track->volume, 0.0f);
    probe.Tick(1.5);
    Switches()->BMusic();
    EXPECT_TRUE(w.Logged("MUSIC ON"));
    EXPECT_GT(track->volume, 0.0f);
    EXPECT_EQ(track->starts, 1);
    // 2.0 s before muting plus 1.5 s while muted. A stopped track would stay at 2.0, and a
    // restarted one would be back at 0.
    EXPECT_DOUBLE_EQ(track->position, 3.5);
    EXPECT_EQ(probe.Heard("click"), 2) << "both presses click";
}

TEST_F(Music, EachScreenStartsItsTrackFromTheBeginning) {
    OpenHome();
    auto* music = MusicController::Music;
    probe.Tick(4.0);
    music->BG_play();
    const auto* track = probe.Playing("music_play");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(probe.Playing("music_home"), nullptr);
    // The count belongs to the voice, not the clip, so it may include earlier tracks; only the
    // difference counts.
    int starts = track->starts;
    probe.Tick(4.0);
    music->BG_play();  // a level restart
    EXPECT_EQ(track->starts, starts + 1);
    EXPECT_DOUBLE_EQ(track->position, 0.0);
    music->BG_map();
    EXPECT_NE(probe.Playing("music_map"), nullptr);
}

TEST_F(Music, ThePressThatMutesEffectsIsSilentAndTheOneThatUnmutesClicks) {
    OpenHome();
    auto* sw = Switches();
    // Pictures 2 and 3 are effects on and off; picture 1 is music off.
    int on = ButtonActionController::Click->ButtonSprite[2];
    int off = ButtonActionController::Click->ButtonSprite[3];
    sw->BSound();
    EXPECT_EQ(SettingsStore::Get().GetInt("SOUND"), 1);
    EXPECT_EQ(sw->Sound->picture, off);
    // The press clicks under the new setting: muting gives no click, and unmuting gives the single
    // one counted at the end.
    EXPECT_EQ(probe.Heard("click"), 0);
    SoundController::Sound->JewelCrash();
    EXPECT_EQ(probe.Heard("jewel_crash"), 0);
    sw->BSound();
    EXPECT_EQ(SettingsStore::Get().GetInt("SOUND"), 0);
    EXPECT_EQ(sw->Sound->picture, on);
    EXPECT_EQ(probe.Heard("click"), 1);
}

TEST_F(Music, StoredSwitchesTakeEffectWhenAScreenWithTheButtonsStarts) {
    // Both keys must be set before the scene opens, as they are read when the buttons start.
    SettingsStore::Get().SetInt("MUSIC", 1);
    SettingsStore::Get().SetInt("SOUND", 1);
    OpenHome();
    EXPECT_EQ(probe.Playing("music_home")->volume, 0.0f);
    EXPECT_EQ(Switches()->Music->picture, ButtonActionController::Click->ButtonSprite[1]);
    EXPECT_EQ(Switches()->Sound->picture, ButtonActionController::Click->ButtonSprite[3]);
    SoundController::Sound->Win();
    EXPECT_EQ(probe.Heard("win"), 0);
}

TEST_F(Music, StoreOnlySwitchesChangeNothingUntilTheButtonsNextStart) {
    OpenHome();
    UiImage img;
    // These calls write the key and, if given an image, change its picture; they leave the players
    // alone. BMusic must accept a null image.
    ButtonActionController::Click->BMusic(nullptr);
    ButtonActionController::Click->BSound(&img);
    EXPECT_EQ(SettingsStore::Get().GetInt("MUSIC"), 1);
    EXPECT_EQ(SettingsStore::Get().GetInt("SOUND"), 1);
    EXPECT_EQ(img.picture, ButtonActionController::Click->ButtonSprite[3]);
    EXPECT_GT(probe.Playing("music_home")->volume, 0.0f) << "still audible";
    SoundController::Sound->Click();
    EXPECT_EQ(probe.Heard("click"), 1);
    ButtonActionController::Click->BSound(&img);
    EXPECT_EQ(SettingsStore::Get().GetInt("SOUND"), 0);
    EXPECT_EQ(img.picture, ButtonActionController::Click->ButtonSprite[2]);
    w.LoadScene("HomeScene");  // the next screen with the buttons applies the stored keys
    w.Step();
    EXPECT_EQ(probe.Playing("music_home")->volume, 0.0f);
}

TEST_F(Music, EveryEffectPlaysItsOwnClipAndTheyMix) {
    OpenHome();
    auto* s = SoundController::Sound;
    using Op = void (SoundController::*)();
    // Row order matters: the effects are fired in this order and heard[i] is compared with row i.
    // A new effect needs its row here and a clip in the probe.
    const std::pair<Op, const char*> ops[] = {{&SoundController::Click, "click"},
                                              {&SoundController::JewelCrash, "jewel_crash"},
                                              {&SoundController::LockCrash, "lock_crash"},
                                              {&SoundController::IceCrash, "ice_crash"},
                                              {&SoundController::Win, "win"},
                                              {&SoundController::Lose, "lose"},
                                              {&SoundController::StarIn, "star_in"},
                                              {&SoundController::Fire, "fire"},
                                              {&SoundController::Gun, "gun"},
                                              {&SoundController::Boom, "boom"},
                                              {&SoundController::CellThrow, "cell_throw"}};
    for (auto [op, clip] : ops) (s->*op)();
    // Guards the indexing in the next loop, and shows that no effect was dropped or played twice.
    ASSERT_EQ(probe.heard.size(), std::size(ops));
    for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(probe.heard[i], ops[i].second);
    const int last = int(std::size(audio::kGratz)) - 1;
    ASSERT_EQ(int(s->SoundGratzClips.size()), last + 1);
    s->GratzSound(last);
    EXPECT_EQ(probe.heard.back(), audio::kGratz[last]);
    s->GratzSound(last + 1);  // past the list: nothing
    EXPECT_EQ(probe.heard.size(), std::size(ops) + 1);
}

TEST_F(Music, ThePlayersAreSingleAndSurviveSceneLoads) {
    OpenHome();
    auto* music = MusicController::Music;
    auto* sound = SoundController::Sound;
    probe.Tick(1.0);
    test::RegisterProgressScenes();
    w.LoadScene("InfoScene");
    w.Step();
    EXPECT_EQ(MusicController::Music, music);
    EXPECT_EQ(SoundController::Sound, sound);
    int players = 0;
    for (auto& r : Engine::Get().Roots())
        players += r->name == "MusicController" && !r->IsDestroying();
    EXPECT_EQ(players, 1);
    // Only Tick moves the position, so exactly 1.0 means the track was neither restarted nor
    // swapped.
    EXPECT_DOUBLE_EQ(probe.Playing("music_home")->position, 1.0)
        << "the info screen keeps the music";
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The map's track starts once per visit: not again for each of the 500 level buttons as
// they are built, and it plays on from where it is while the player looks around.
TEST_F(Music, TheMapMusicStartsOncePerVisit) {
    OpenHome();
    test::OpenMap(w);
    // The level buttons must all be built before the starts are read, or a restart during building
    // could slip in later.
    ASSERT_TRUE(DataLoader::Data && DataLoader::Data->Built());
    const auto* track = probe.Playing("music_map");
    ASSERT_NE(track, nullptr);
    const int starts = track->starts;
    // Tick moves the track and Advance runs the world, so the position is 2.0 afterwards, not 3.0.
    probe.Tick(2.0);
    w.Advance(1.0f);
    EXPECT_EQ(track->starts, starts);
    EXPECT_DOUBLE_EQ(track->position, 2.0);
    // Home and back: one more start for the new visit.
    w.LoadScene("HomeScene");
    w.Step(2);
    test::OpenMap(w);
    track = probe.Playing("music_map");
    ASSERT_NE(track, nullptr);
    // Home and map share one voice: from n starts, the home track makes n + 1 and the new map
    // visit n + 2.
    EXPECT_EQ(track->starts, starts + 2);  // the home track, then the map's once
}

}  // namespace
}  // namespace velmora
