/*
 * Pages through the help and holds the level while the panel is active. ShowPage switches picture,
 * text and dot for one index, and the enable and disable hooks pair the PauseProtocol hold with
 * its release.
 */
#include "level/HelpMenuManager.h"

#include "audio/SoundController.h"
#include "jewels/PauseProtocol.h"
#include "platform/render/Ui.h"

namespace velmora {

namespace {
void ClickSound() {
    if (SoundController::Sound) SoundController::Sound->Click();
}
}  // namespace

void HelpMenuManager::OnEnable() {
    // Only the first opening resets the page; later ones leave the page objects as they were.
    if (!opened_) {
        opened_ = true;
        m_iCurIndex = 0;
        ShowPage(0);
    }
    // Back closes the help as its play button does.
    PauseProtocol::Suspend(this, [this] { OnClickBtn_CloseHelp(); });
}

void HelpMenuManager::OnDisable() {
    // A panel destroyed along with its scene does not set play going again.
    if (!gameObject().IsDestroying()) PauseProtocol::Release(this);
}

void HelpMenuManager::OnClickBtn_Next() {
    ClickSound();
    m_iCurIndex += 1;
    // With 4 pages, index 3 goes to 4 and wraps to 0.
    if (m_iCurIndex >= int(arrImgGui.size())) m_iCurIndex = 0;
    ShowPage(m_iCurIndex);
}

void HelpMenuManager::OnClickBtn_CloseHelp() {
    ClickSound();
    gameObject().SetActive(false);
}

void HelpMenuManager::ShowPage(int iIndex) {
    ShowImgGuiAt(iIndex);
    ShowImgTextAt(iIndex);
    ShowDotAt(iIndex);
}

void HelpMenuManager::ShowImgGuiAt(int iIndex) {
    if (iIndex < 0 || iIndex >= int(arrImgGui.size())) return;
    for (int i = 0; i < int(arrImgGui.size()); ++i)
        if (arrImgGui[i]) arrImgGui[i]->SetActive(i == iIndex);
}

void HelpMenuManager::ShowImgTextAt(int iIndex) {
    // An index without a text changes nothing, so the previous text stays visible.
    if (iIndex < 0 || iIndex >= int(arrImgText.size())) return;
    for (int i = 0; i < int(arrImgText.size()); ++i)
        if (arrImgText[i]) arrImgText[i]->SetActive(i == iIndex);
}

void HelpMenuManager::ShowDotAt(int iIndex) {
    if (iIndex < 0 || iIndex >= int(arrImgDot.size())) return;
    for (int i = 0; i < int(arrImgDot.size()); ++i)
        if (arrImgDot[i]) arrImgDot[i]->picture = arrSpriteDot[i == iIndex ? 0 : 1];
}

}  // namespace velmora
