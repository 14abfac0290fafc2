/*
 * Keeps three things in step for music and for sound effects: the stored switch, the button's
 * picture and the player itself. SetButtonState reads the store and pushes the result to picture
 * and player, while BMusic and BSound flip the stored value and then apply it the same way. In the
 * store 1 means off, and each other value counts as on.
 */
#include "progress/SoundMusicButtonControll.h"

#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "progress/ButtonActionController.h"
#include "progress/StoreKeys.h"

namespace velmora {

namespace {
// Pictures 0 and 1 are music on and off, 2 and 3 sound on and off; -1 stands in while no
// ButtonActionController is alive.
int Picture(int i) {
    return ButtonActionController::Click ? ButtonActionController::Click->Sprite(i) : -1;
}
void Show(UiImage* img, int i) {
    if (img) img->picture = Picture(i);
}
// Without a player the press still changes the store, so the next SetButtonState that finds one
// applies it.
void MusicOn(bool on) {
    if (!MusicController::Music) return;
    if (on)
        MusicController::Music->MusicON();
    else
        MusicController::Music->MusicOFF();
}
void SoundOn(bool on) {
    if (!SoundController::Sound) return;
    if (on)
        SoundController::Sound->SoundON();
    else
        SoundController::Sound->SoundOFF();
}
}  // namespace

void SoundMusicButtonControll::SetButtonState() {
    auto& store = SettingsStore::Get();
    bool musicOff = store.GetInt(store_keys::MUSIC) == 1;
    Show(Music, musicOff ? 1 : 0);
    MusicOn(!musicOff);
    bool soundOff = store.GetInt(store_keys::SOUND) == 1;
    Show(Sound, soundOff ? 3 : 2);
    SoundOn(!soundOff);
}

void SoundMusicButtonControll::BMusic() {
    auto& store = SettingsStore::Get();
    if (store.GetInt(store_keys::MUSIC) == 1) {
        Show(Music, 0);
        store.SetInt(store_keys::MUSIC, 0);
        Log::Line("MUSIC ON");
        MusicOn(true);
    } else {
        Show(Music, 1);
        store.SetInt(store_keys::MUSIC, 1);
        Log::Line("MUSIC OFF");
        MusicOn(false);
    }
    // The click goes through the effects player, so it does not depend on the music switch just
    // flipped.
    if (SoundController::Sound) SoundController::Sound->Click();
}

void SoundMusicButtonControll::BSound() {
    auto& store = SettingsStore::Get();
    if (store.GetInt(store_keys::SOUND) == 1) {
        store.SetInt(store_keys::SOUND, 0);
        Show(Sound, 2);
        SoundOn(true);
    } else {
        store.SetInt(store_keys::SOUND, 1);
        Show(Sound, 3);
        SoundOn(false);
    }
    // Heard only when this press turned the effects on.
    if (SoundController::Sound) SoundController::Sound->Click();
}

}  // namespace velmora
