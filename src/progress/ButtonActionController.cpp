/*
 * Switches scenes and flips the stored sound and music keys. The two play-mode entries fill
 * LevelChoice's statics before asking for the scene, because the play scene reads its level from
 * there. Awake keeps the first instance alive across scenes and destroys later ones.
 */
#include "progress/ButtonActionController.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "progress/LevelChoice.h"
#include "progress/StoreKeys.h"

namespace velmora {

namespace {
void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
}  // namespace

void ButtonActionController::Awake() {
    if (Click && Click != this) {
        Destroy(&gameObject());
        return;
    }
    Click = this;
    DontDestroyOnLoad(&gameObject());
}

void ButtonActionController::OnDestroy() {
    if (Click == this) Click = nullptr;
}

void ButtonActionController::ClassicScene(int level) {
    ClickSound();
    // The time scale is global, so a slowed or stopped value would otherwise carry over into the
    // next scene.
    Time::timeScale = 1;
    LevelChoice::MODE = 0;
    // Classic mode builds a fresh record holding just the level and the stored best score; the
    // other fields keep their defaults.
    auto record = std::make_shared<Player>();
    record->Level = level;
    record->HightScore = SettingsStore::Get().GetInt(LevelChoice::KEY_CLASSIC_HISCORE, 0);
    LevelChoice::MapPlayer = record;
    Engine::Get().LoadScene("PlayScene");
}

void ButtonActionController::ArcadeScene(PlayerRef player) {
    ClickSound();
    Time::timeScale = 1;
    LevelChoice::MODE = 1;
    // The pointer is shared, not copied, so changes made through MapPlayer during play show in the
    // map's record too.
    LevelChoice::MapPlayer = std::move(player);
    StartSequence(GotoScreen("PlayScene"));
}

void ButtonActionController::SelectMap(int mode) {
    ClickSound();
    if (mode == 1)
        Engine::Get().LoadScene("MapScene");
    else
        HomeScene();
}

void ButtonActionController::HomeScene() {
    ClickSound();
    Time::timeScale = 1;
    Engine::Get().LoadScene("HomeScene");
}

Seq ButtonActionController::GotoScreen(std::string screen) {
    co_await Wait(0);
    Engine::Get().LoadScene(screen);
}

void ButtonActionController::BMusic(UiImage*) {
    auto& store = SettingsStore::Get();
    // Any stored value other than 1 becomes 1, and 1 becomes 0.
    store.SetInt(store_keys::MUSIC, store.GetInt(store_keys::MUSIC) == 1 ? 0 : 1);
}

void ButtonActionController::BSound(UiImage* image) {
    auto& store = SettingsStore::Get();
    int now = store.GetInt(store_keys::SOUND) == 1 ? 0 : 1;
    store.SetInt(store_keys::SOUND, now);
    // Here 0 stands for sound on: a stored 1 flips to 0 and picks slot 2, the sound-on picture.
    if (image) image->picture = Sprite(now == 0 ? 2 : 3);
}

int ButtonActionController::Sprite(int i) {
    namespace n = art::names;
    static constexpr std::string_view kNames[4] = {n::kButtonMusicOn, n::kButtonMusicOff,
                                                   n::kButtonSoundOn, n::kButtonSoundOff};
    if (i < 0 || i > 3) return -1;
    // A negative id is not kept as final, so the next call asks the bank again.
    if (ButtonSprite[i] < 0) ButtonSprite[i] = PictureBank::Get().Id(kNames[i]);
    return ButtonSprite[i];
}

GameObject* ButtonActionController::Create() {
    Engine::AwakeBatch batch;
    GameObject* obj = GameObject::Create("ButtonActionController");
    auto& c = obj->AddComponent<ButtonActionController>();
    for (int i = 0; i < 4; ++i) c.Sprite(i);
    return obj;
}

}  // namespace velmora
