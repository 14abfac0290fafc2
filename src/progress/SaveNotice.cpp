#include "progress/SaveNotice.h"

#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "progress/UiKit.h"

namespace velmora {

GameObject* SaveNotice::Create() {
    if (Instance) return &Instance->gameObject();
    Engine::AwakeBatch batch;
    // Its own canvas, drawn over every screen's panels.
    GameObject* root = ui::CanvasRoot("SaveNotice", 900);
    GameObject* panel = GameObject::Create("SaveNoticePanel", root, false);
    panel->transform.localPosition = {0, 300, 0};
    // A tinted plain square: an image without a picture is not drawn at all. Room for four
    // lines, as the longest notice wraps on a portrait screen.
    UiImage& back = ui::Image(panel, "SaveNoticeBack", art::names::kWhite, {0, 0}, {440, 120},
                              {0.05f, 0.05f, 0.1f, 0.88f});
    back.raycastTarget = false;  // a notice: the buttons under it keep their touches
    UiText& text =
        ui::Text(panel, "SaveNoticeText", "", {0, 0}, {420, 108}, 22, {1, 0.92f, 0.6f, 1});
    auto& notice = root->AddComponent<SaveNotice>();
    notice.objPanel = panel;
    notice.txNotice = &text;
    return root;
}

void SaveNotice::Awake() {
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void SaveNotice::Start() {
    if (Instance == this) TellStoreStanding();
}

void SaveNotice::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SaveNotice::Update() {
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0 && objPanel) objPanel->SetActive(false);
}

void SaveNotice::Show(const std::string& text) {
    if (txNotice) txNotice->text = text;
    if (objPanel) objPanel->SetActive(true);
    left_ = SHOW_SECONDS;
}

void SaveNotice::ProgressNotSaved() {
    const auto standing = SettingsStore::Get().standing();
    const bool never = standing == SettingsStore::Standing::ReadOnly ||
                       standing == SettingsStore::Standing::MemoryOnly;
    if (never && told_ == &SettingsStore::Get())
        return;  // said once at the start; every save fails alike
    if (never) {
        TellStoreStanding();
        return;
    }
    Log::Line(std::string("SaveNotice: ") + strNotSaved);
    if (Instance) Instance->Show(strNotSaved);
}

void SaveNotice::TellStoreStanding() {
    if (told_ == &SettingsStore::Get()) return;
    const char* text = nullptr;
    switch (SettingsStore::Get().standing()) {
        case SettingsStore::Standing::ReadOnly:
        case SettingsStore::Standing::MemoryOnly:
            text = strCannotSave;
            break;
        case SettingsStore::Standing::Recovered:
            text = strRecovered;
            break;
        case SettingsStore::Standing::Saving:
            return;
    }
    told_ = &SettingsStore::Get();
    Log::Line(std::string("SaveNotice: ") + text);
    if (Instance) Instance->Show(text);
}

}  // namespace velmora
