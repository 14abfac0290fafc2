#include "progress/ButtonActionController.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "play/PLayerInfo.h"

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
    Time::timeScale = 1;
    PLayerInfo::MODE = 0;
    auto record = std::make_shared<Player>();
    record->Level = level;
    record->HightScore = SettingsStore::Get().GetInt(PLayerInfo::KEY_CLASSIC_HISCORE, 0);
    PLayerInfo::MapPlayer = record;
    Engine::Get().LoadScene("PlayScene");
}

void ButtonActionController::ArcadeScene(PlayerRef player) {
    ClickSound();
    Time::timeScale = 1;
    PLayerInfo::MODE = 1;
    PLayerInfo::MapPlayer = std::move(player);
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
    store.SetInt("MUSIC", store.GetInt("MUSIC") == 1 ? 0 : 1);
}

void ButtonActionController::BSound(UiImage* image) {
    auto& store = SettingsStore::Get();
    int now = store.GetInt("SOUND") == 1 ? 0 : 1;
    store.SetInt("SOUND", now);
    if (image) image->picture = ButtonSprite[now == 0 ? 2 : 3];
}

GameObject* ButtonActionController::Create() {
    namespace n = art::names;
    Engine::AwakeBatch batch;
    GameObject* obj = GameObject::Create("ButtonActionController");
    auto& c = obj->AddComponent<ButtonActionController>();
    auto& bank = PictureBank::Get();
    c.ButtonSprite[0] = bank.Id(n::kButtonMusicOn);
    c.ButtonSprite[1] = bank.Id(n::kButtonMusicOff);
    c.ButtonSprite[2] = bank.Id(n::kButtonSoundOn);
    c.ButtonSprite[3] = bank.Id(n::kButtonSoundOff);
    return obj;
}

}  // namespace velmora
