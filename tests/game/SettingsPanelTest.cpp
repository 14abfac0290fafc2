// The home screen's settings panel: opening, the volume steps, the switches, what is stored
// and what the players hear.
#include <gtest/gtest.h>

#include <string>

#include "MapTestSupport.h"
#include "art/ArtNames.h"
#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/input/FocusRing.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "scenes/ComfortEffects.h"
#include "scenes/ComfortSettings.h"
#include "scenes/SettingsPanel.h"

namespace velmora::test {
namespace {

struct SettingsPanelTest : testing::Test {
    TestWorld w;
    void SetUp() override {
        RegisterProgressScenes();
        // Installed before the home scene loads, so the comfort settings exist by the time the
        // panel is used.
        ComfortEffects::Install();
        w.LoadScene("HomeScene");
        w.Step(2);
    }
    // Taps the centre of the button's image instead of calling Click, so the press takes the same
    // way through the input as a player's finger. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void Press(const char* name) {
        GameObject* o = Engine::Get().Find(name);
        ASSERT_NE(o, nullptr) << name;
        w.TapCanvas(o->Get<UiImage>()->CanvasCenter());
    }
    // Finds the panel while it is closed too, so a test can tell a hidden panel from a missing
    // one.
    GameObject* Menu() { return Engine::Get().Find("MenuSettings"); }
    std::string Text(const char* name) { return Engine::Get().Find(name)->Get<UiText>()->text; }
};

TEST_F(SettingsPanelTest, TheButtonOpensThePanelAndOkClosesIt) {
    ASSERT_NE(Menu(), nullptr);
    EXPECT_FALSE(Menu()->activeInHierarchy());
    Press("Settings");
    EXPECT_TRUE(Menu()->activeInHierarchy());
    EXPECT_EQ(Text("MusicValue"), "100%");
    EXPECT_EQ(Text("SoundValue"), "100%");
    Press("SettingsClose");
    EXPECT_FALSE(Menu()->activeInHierarchy());
}

TEST_F(SettingsPanelTest, VolumesStepByTenthsAreStoredAndReachThePlayers) {
    Press("Settings");
    for (int i = 0; i < 3; ++i) Press("MusicDown");
    for (int i = 0; i < 12; ++i) Press("SoundDown");  // two more than the way to silence
    // Shows that the volume stopped at zero: had the two extra presses counted, it would stand at
    // -0.2 and this step would give -0.1, not 0.1.
    Press("SoundUp");
    w.Step();
    auto& store = SettingsStore::Get();
    // The fallback of -1 is no possible volume, so a value that was never stored fails the check.
    EXPECT_FLOAT_EQ(store.GetFloat(ComfortSettings::kMusicVolume, -1), 0.7f);
    EXPECT_FLOAT_EQ(store.GetFloat(ComfortSettings::kSoundVolume, -1), 0.1f);
    EXPECT_EQ(Text("MusicValue"), "70%");
    EXPECT_EQ(Text("SoundValue"), "10%");
    ASSERT_NE(MusicController::Music, nullptr);
    EXPECT_FLOAT_EQ(MusicController::Music->audiosource->volume, 0.7f);
    ASSERT_NE(SoundController::Sound, nullptr);
    EXPECT_FLOAT_EQ(SoundController::Sound->audiosource->volume, 0.1f);
    // From 0.7 three presses reach 1.0, and the other two must change nothing.
    for (int i = 0; i < 5; ++i) Press("MusicUp");  // no further than full
    EXPECT_FLOAT_EQ(store.GetFloat(ComfortSettings::kMusicVolume, -1), 1.0f);
}

TEST_F(SettingsPanelTest, SwitchesAreStoredAndShownAgainOnTheNextVisit) {
    Press("Settings");
    Press("MotionToggle");
    // Three presses go on, off, on, which shows that the switch turns back as well as on.
    Press("ContrastToggle");
    Press("ContrastToggle");
    Press("ContrastToggle");
    auto& store = SettingsStore::Get();
    EXPECT_EQ(store.GetInt(ComfortSettings::kReducedMotion, -1), 1);
    EXPECT_EQ(store.GetInt(ComfortSettings::kHighContrast, -1), 1);
    EXPECT_TRUE(ComfortEffects::comfort->settings.reducedMotion);
    EXPECT_TRUE(ComfortEffects::comfort->settings.highContrast);

    // Loads the scene again, so the pictures checked below come from the kept settings and not
    // from the presses above.
    w.LoadScene("HomeScene");
    w.Step(2);
    Press("Settings");
    const int on = PictureBank::Get().Id(art::names::kToggleOn);
    EXPECT_EQ(Engine::Get().Find("MotionToggle")->Get<UiImage>()->picture, on);
    EXPECT_EQ(Engine::Get().Find("ContrastToggle")->Get<UiImage>()->picture, on);
    // and a fresh start reads them from the store
    EXPECT_EQ(ComfortSettings::Load(), ComfortEffects::comfort->settings);
}

// While the panel is open its cover keeps the home screen's buttons from the keys.
TEST_F(SettingsPanelTest, TheKeysReachOnlyThePanelWhileItIsOpen) {
    FocusRing& ring = FocusRing::Install();
    w.Step();
    Press("Settings");
    std::vector<std::string> names;
    // Names are collected in the ring's own order, and the comparison checks that order as well as
    // the absence of home screen buttons.
    for (const auto& t : ring.Targets()) names.push_back(t.button->owner()->name);
    const std::vector<std::string> expected = {"MusicDown",    "MusicUp",      "SoundDown",
                                               "SoundUp",      "MotionToggle", "ContrastToggle",
                                               "SettingsClose"};
    EXPECT_EQ(names, expected);
    // Tab to the music's minus, Enter twice, then down to OK.
    Input::PushKey(Key::Tab);
    w.Step();
    Input::PushKey(Key::Enter);
    w.Step();
    // Space presses the focused button just as Enter does; the two together take the music from
    // 1.0 to 0.8.
    Input::PushKey(Key::Space);
    w.Step();
    EXPECT_FLOAT_EQ(ComfortEffects::comfort->settings.musicVolume, 0.8f);
    // Down moves by rows, not through the list of seven: from music past sound, motion and
    // contrast to the closing button takes four presses.
    for (int i = 0; i < 4; ++i) {
        Input::PushKey(Key::Down);
        w.Step();
    }
    ASSERT_NE(ring.Focused().button, nullptr);
    EXPECT_EQ(ring.Focused().button->owner()->name, "SettingsClose");
    Input::PushKey(Key::Enter);
    w.Step();
    EXPECT_FALSE(Menu()->activeInHierarchy());
}

}  // namespace
}  // namespace velmora::test
