#include "services/ManagerUnlockAllLevel.h"

#include "art/ArtNames.h"
#include "audio/SoundController.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/PlatformSettings.h"
#include "progress/DataLoader.h"
#include "progress/UiKit.h"
#include "services/AdmobManager.h"
#include "services/ServiceAccess.h"

namespace velmora {

namespace n = art::names;

namespace {

void Click() {
    if (SoundController::Sound) SoundController::Sound->Click();
}

void Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

void ManagerUnlockAllLevel::Start() {
    if (auto* video = service_access::Video())
        video->Initialize(PlatformSettings::Current().videoGameId, false);
    Log::Line("Start check-------------");
    // Unlocking rewrites the map's list, so it is offered only once the map has been
    // opened in this run.
    if (BtnUnlock)
        BtnUnlock->interactable = AdmobManager::Instance && AdmobManager::Instance->bIsOpenMapLevel;
}

void ManagerUnlockAllLevel::OnClickButton_ShowMenuUnlockAll() {
    Click();
    Show(objRequest_MenuUnlock, true);
}

void ManagerUnlockAllLevel::OnClickButton_OKUnlockAll() {
    Click();
    Show(objRequest_MenuUnlock, false);
    ShowVexaAdsToUnlock();
}

void ManagerUnlockAllLevel::OnClickButton_ShowMenuRestone() {
    Click();
    Show(objRequest_MenuRestone, true);
}

void ManagerUnlockAllLevel::OnClickButton_OKRestone() {
    Click();
    Show(objRequest_MenuRestone, false);
    // Everything: progress, switches, counters and the first-launch mark. What this run
    // holds in memory stays until the map writes the default progress again.
    auto& store = SettingsStore::Get();
    store.DeleteAll();
    store.Flush();
    Show(objResult_MenuRestone, true);
}

void ManagerUnlockAllLevel::OnClickButton_CloseMenu(GameObject* objMenu) {
    Click();
    Show(objMenu, false);
}

void ManagerUnlockAllLevel::ShowVexaAdsToUnlock() {
    auto* video = service_access::Video();
    if (!video || !video->IsReady(kPlacement)) {
        Unlock_False();
        return;
    }
    Handle<ManagerUnlockAllLevel> self(this);
    video->Show(kPlacement, [self](VideoResult result) {
        if (self) self->HandleShowResult1(result);
    });
}

void ManagerUnlockAllLevel::HandleShowResult1(VideoResult result) {
    switch (result) {
        case VideoResult::Failed:
            Unlock_False();
            break;
        case VideoResult::Skipped:
            Unlock_Skipped();
            break;
        case VideoResult::Finished:
            Unlock_Successful();
            break;
    }
}

void ManagerUnlockAllLevel::Unlock_Successful() {
    // "UNLOCK OK!" only for an unlock that is on disk: the levels are open for this run
    // either way, but a player told it worked would count on it after a restart.
    if (DataLoader::UnlockToGetScreenshot()) {
        ShowUnlockResult(strUnlock_OK);
    } else {
        Log::Line("ManagerUnlockAllLevel: the unlock could not be saved");
        ShowUnlockResult(strUnlock_NotSaved);
    }
}

void ManagerUnlockAllLevel::Unlock_Skipped() {
    ShowUnlockResult(strUnlock_Skip);
}

void ManagerUnlockAllLevel::Unlock_False() {
    ShowUnlockResult(strUnlock_False);
}

void ManagerUnlockAllLevel::ShowUnlockResult(const std::string& text) {
    if (txUnlockContain) txUnlockContain->text = text;
    Show(objResult_MenuUnlock, true);
}

// ---------------------------------------------------------------------------------------
// Layout

namespace {

GameObject* Panel(GameObject* canvas, const char* name, const char* title,
                  const std::string& body) {
    GameObject* panel = GameObject::Create(name, canvas, false);
    ui::Image(panel, "Shade", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.6f});
    ui::Image(panel, "Panel", n::kPopup, {0, 0}, {400, 320});
    ui::Text(panel, "Title", title, {0, 110}, {360, 50}, 30, ui::kPanelTitle).bold = true;
    // One rule for every body: the text wraps to the box by itself, with no line break set
    // by hand that would break a second time where the box is narrower.
    ui::Text(panel, "Body", body, {0, 25}, {350, 110}, 22, ui::kPanelInk);
    return panel;
}

}  // namespace

ManagerUnlockAllLevel& ManagerUnlockAllLevel::Build(GameObject* canvas, Vec2 buttonsAt) {
    GameObject* root = GameObject::Create("ManagerUnlockAllLevel", canvas);
    auto& m = root->AddComponent<ManagerUnlockAllLevel>();
    Handle<ManagerUnlockAllLevel> h(&m);

    m.BtnUnlock = &ui::Button(
        root, "BtnUnlock", n::kButtonOrange, buttonsAt, {220, 64},
        [h] {
            if (h) h->OnClickButton_ShowMenuUnlockAll();
        },
        "Unlock all", 24);
    ui::Button(
        root, "BtnReset", n::kButtonBlue, {buttonsAt.x, buttonsAt.y - 80}, {220, 64},
        [h] {
            if (h) h->OnClickButton_ShowMenuRestone();
        },
        "Reset game", 24);

    m.objRequest_MenuUnlock = Panel(root, "Request_MenuUnlock", "Unlock all levels",
                                    "Watch one video to open every level of the map.");
    ui::Button(
        m.objRequest_MenuUnlock, "OK", n::kButtonGreen, {-90, -95}, {160, 64},
        [h] {
            if (h) h->OnClickButton_OKUnlockAll();
        },
        "Watch", 26);
    m.objResult_MenuUnlock = Panel(root, "Result_MenuUnlock", "Unlock all levels", "");
    m.txUnlockContain = m.objResult_MenuUnlock->Find("Body")->Get<UiText>();

    m.objRequest_MenuRestone =
        Panel(root, "Request_MenuRestone", "Reset the game?",
              "All progress, stars and settings will be erased. This cannot be undone.");
    ui::Button(
        m.objRequest_MenuRestone, "OK", n::kButtonOrange, {-90, -95}, {160, 64},
        [h] {
            if (h) h->OnClickButton_OKRestone();
        },
        "Erase", 26);
    m.objResult_MenuRestone = Panel(root, "Result_MenuRestone", "Reset the game",
                                    "Everything is erased. The game starts afresh.");

    // Every panel closes on its own button: the request panels as "No", the results as "OK".
    for (GameObject* panel : {m.objRequest_MenuUnlock, m.objRequest_MenuRestone}) {
        ui::Button(
            panel, "Cancel", n::kButtonBlue, {90, -95}, {160, 64},
            [h, p = Handle<GameObject>(panel)] {
                if (h && p) h->OnClickButton_CloseMenu(p.get());
            },
            "No", 26);
    }
    for (GameObject* panel : {m.objResult_MenuUnlock, m.objResult_MenuRestone}) {
        ui::Button(
            panel, "Close", n::kButtonGreen, {0, -95}, {160, 64},
            [h, p = Handle<GameObject>(panel)] {
                if (h && p) h->OnClickButton_CloseMenu(p.get());
            },
            "OK", 26);
    }
    return m;
}

}  // namespace velmora
