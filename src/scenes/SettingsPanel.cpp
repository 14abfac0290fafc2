/*
 * Builds the settings menu over the home screen and turns its button presses into changed comfort
 * settings. The panel keeps no settings itself: each change takes a copy through Current, alters
 * one member, hands the whole copy to Store and lets Refresh read it back into the widgets. Store
 * therefore has to come before Refresh, or the old value would be shown again.
 */
#include "scenes/SettingsPanel.h"

#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "platform/render/Ui.h"
#include "progress/UiKit.h"
#include "scenes/ComfortEffects.h"
#include "scenes/ComfortSettings.h"

namespace velmora {

namespace {
namespace n = art::names;

constexpr int kCanvasOrder = 5;  // over the home screen's canvas
constexpr Color kInk{0.3f, 0.2f, 0.35f, 1};
constexpr Color kTitle{0.42f, 0.18f, 0.55f, 1};

// The live object's settings win; without one the store is read afresh on each call, so the panel
// still shows what was last saved.
ComfortSettings Current() {
    return ComfortEffects::comfort ? ComfortEffects::comfort->settings : ComfortSettings::Load();
}

void Store(const ComfortSettings& s) {
    if (ComfortEffects::comfort)
        ComfortEffects::comfort->Set(s);
    else
        s.Save();
}

// Steps are tenths: 0.7 with +1 gives round(7 + 1) / 10 = 0.8. A stored value between tenths lands
// on one at the first press, 0.75 with +1 becoming 0.9, and the clamp holds 1.0 at 1.0.
float Stepped(float v, int steps) {
    // whole tenths, so ten presses always reach the end exactly
    return std::clamp(std::round(v * 10.0f + float(steps)) / 10.0f, 0.0f, 1.0f);
}

// Rounds to the nearest whole percent instead of cutting, so 0.456 reads 46%.
std::string Percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + "%";
}

void Click() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
}  // namespace

// Refreshes before showing, so settings changed elsewhere since the last refresh are already right
// when the menu appears.
void SettingsPanel::Open() {
    Refresh();
    if (panel) panel->SetActive(true);
    Click();
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
    Click();
}

// The other members travel along unchanged in the copy, since Store takes the full set. The row's
// buttons pass -1 or +1.
void SettingsPanel::ChangeMusic(int steps) {
    ComfortSettings s = Current();
    s.musicVolume = Stepped(s.musicVolume, steps);
    Store(s);
    Refresh();
    Click();
}

void SettingsPanel::ChangeSound(int steps) {
    ComfortSettings s = Current();
    s.soundVolume = Stepped(s.soundVolume, steps);
    Store(s);
    Refresh();
    Click();  // at the new volume, so the player hears it
}

void SettingsPanel::ToggleReducedMotion() {
    ComfortSettings s = Current();
    s.reducedMotion = !s.reducedMotion;
    Store(s);
    Refresh();
    Click();
}

void SettingsPanel::ToggleHighContrast() {
    ComfortSettings s = Current();
    s.highContrast = !s.highContrast;
    Store(s);
    Refresh();
    Click();
}

void SettingsPanel::Refresh() {
    const ComfortSettings s = Current();
    if (musicValue) musicValue->text = Percent(s.musicVolume);
    if (soundValue) soundValue->text = Percent(s.soundVolume);
    if (motionToggle) motionToggle->SetPicture(s.reducedMotion ? n::kToggleOn : n::kToggleOff);
    if (contrastToggle) contrastToggle->SetPicture(s.highContrast ? n::kToggleOn : n::kToggleOff);
}

SettingsPanel& BuildSettingsPanel(GameObject* homeCanvas) {
    GameObject* canvas = ui::CanvasRoot("SettingsCanvas", kCanvasOrder);
    auto& sp = canvas->AddComponent<SettingsPanel>();
    Handle<SettingsPanel> h(&sp);

    ui::Button(
        homeCanvas, "Settings", n::kButtonBlue, {-166, 366}, {132, 56},
        [h] {
            if (h) h->Open();
        },
        "Settings", 22);

    // Starts inactive, and Open and Close switch only this child; the canvas carrying the
    // SettingsPanel stays active.
    GameObject* menu = GameObject::Create("MenuSettings", canvas, false);
    sp.panel = menu;
    ui::Image(menu, "Cover", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.55f});
    GameObject* p = GameObject::Create("Panel", menu);
    ui::Image(p, "Back", n::kPanel, {0, 0}, {440, 600});
    ui::Text(p, "Title", "Settings", {0, 250}, {400, 50}, 36, kTitle).bold = true;

    auto label = [&](const char* name, const char* text, float y) {
        ui::Text(p, name, text, {-62, y}, {240, 40}, 22, kInk, TextAlign::Left);
    };
    // A volume row: the label, then minus, the value and plus.
    auto volume = [&](const char* name, const char* text, float y,
                      void (SettingsPanel::*change)(int)) {
        label(name, text, y);
        ui::Button(
            p, std::string(name) + "Down", n::kButtonOrange, {44, y}, {52, 48},
            [h, change] {
                if (h) (h.get()->*change)(-1);
            },
            "-", 30);
        UiText& value = ui::Text(p, std::string(name) + "Value", "", {102, y}, {64, 40}, 22, kInk);
        ui::Button(
            p, std::string(name) + "Up", n::kButtonGreen, {160, y}, {52, 48},
            [h, change] {
                if (h) (h.get()->*change)(1);
            },
            "+", 30);
        return &value;
    };
    sp.musicValue = volume("Music", "Music volume", 160, &SettingsPanel::ChangeMusic);
    sp.soundValue = volume("Sound", "Sound volume", 80, &SettingsPanel::ChangeSound);

    auto toggle = [&](const char* name, const char* text, float y, void (SettingsPanel::*flip)()) {
        label(name, text, y);
        UiButton& b = ui::Button(p, std::string(name) + "Toggle", n::kToggleOff, {138, y}, {96, 48},
                                 [h, flip] {
                                     if (h) (h.get()->*flip)();
                                 });
        // Returns the image on the button's own object, which Refresh switches between on and off;
        // the off picture given above only holds until then.
        return b.owner()->Get<UiImage>();
    };
    sp.motionToggle = toggle("Motion", "Reduced motion", 0, &SettingsPanel::ToggleReducedMotion);
    sp.contrastToggle =
        toggle("Contrast", "High-contrast jewels", -80, &SettingsPanel::ToggleHighContrast);
    ui::Text(p, "Note", "Reduced motion: no flashes, short effects,", {0, -140}, {420, 26}, 17,
             kInk);
    ui::Text(p, "Note2", "nothing spins. The game plays the same.", {0, -164}, {420, 26}, 17, kInk);

    ui::Button(
        p, "SettingsClose", n::kButtonGreen, {0, -240}, {200, 64},
        [h] {
            if (h) h->Close();
        },
        "OK", 28);
    // Comes after the four widget handles are set, as Refresh skips empty ones and the volume
    // texts would stay blank until the next refresh.
    sp.Refresh();
    return sp;
}

}  // namespace velmora
