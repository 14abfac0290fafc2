/*
 * Decides in Start whether to offer an update: it takes the running version's code from the
 * version text, compares it with the code ControllerServer holds and then either hides the button
 * or fills and shows button and popup. The comparison is made once, so a server answer that
 * arrives later changes nothing until a Start runs again. The click handlers open the app's own
 * store page, close the popup, or both.
 */
#include "promo/UpdateGameController.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/PlatformSettings.h"
#include "progress/Configure.h"
#include "promo/ControllerServer.h"
#include "promo/PromoAddress.h"
#include "promo/PromoUi.h"

namespace velmora {

namespace {

// The result points into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string AppVersionText() {
    if (Configure::instance && !Configure::instance->strAppVersion_AND.empty())
        return Configure::instance->strAppVersion_AND;
    return PlatformSettings::Current().versionText;
}

}  // namespace

std::optional<int> UpdateGameController::VersionCode(std::string_view versionText) {
    std::size_t dash = versionText.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view rest = versionText.substr(dash + 1);
    // Takes what lies between the first hyphen and the next, or the end: "1.2.0 - 7-b" gives "7".
    // A second hyphen right after the first leaves an empty piece, so a code is never negative.
    std::string_view piece = Trim(rest.substr(0, rest.find('-')));
    int code = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), code);
    // The whole piece must be digits that fit an int: "7b", "beta" and an overflowing number all
    // give nullopt.
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size())
        return std::nullopt;
    return code;
}

std::string UpdateGameController::PopupText(std::string_view versionText) {
    std::string out;
    for (char c : versionText) {
        if (c == ' ' || c == '\t') continue;
        if (c == '-')
            out += " - ";
        else
            out += c;
    }
    return out;
}

void UpdateGameController::Start() {
    std::string current = AppVersionText();
    if (auto code = VersionCode(current)) {
        m_iCurVersionCode_AND = *code;
    } else {
        // The version text should carry its code; the build's own code stands in for it,
        // and is shown the same way.
        m_iCurVersionCode_AND = PlatformSettings::Current().versionCode;
        // "1.2.0" with build code 7 becomes "1.2.0 - 7", the same form as serverText.
        current += " - " + std::to_string(m_iCurVersionCode_AND);
        Log::Line("UpdateGameController: the app version has no code after a hyphen");
    }
    const ControllerServer* server = ControllerServer::Instance;
    // Without a server instance the code to beat is 1, so an app whose code is 1 or higher is
    // offered nothing.
    m_strServerVersion_AND = server ? server->m_strServerVersion_AND : "1.1.01";
    m_iServerVersionCode_AND = server ? server->m_iServerVersionCode_AND : 1;
    const std::string serverText =
        m_strServerVersion_AND + " - " + std::to_string(m_iServerVersionCode_AND);

    // Equal codes count as up to date. The popup needs no hiding here, since it is built inactive.
    if (m_iCurVersionCode_AND >= m_iServerVersionCode_AND) {
        if (objBtnUpdateGame) objBtnUpdateGame->SetActive(false);
        return;
    }
    if (txCurVersion) txCurVersion->text = current;
    if (txLastVersion) txLastVersion->text = serverText;
    // The badge shows the distance between the codes: 9 on the server and 7 here gives 2.
    if (txNumberUpdate)
        txNumberUpdate->text = std::to_string(m_iServerVersionCode_AND - m_iCurVersionCode_AND);
    if (objBtnUpdateGame) objBtnUpdateGame->SetActive(true);
    if (txPUCurVersion) txPUCurVersion->text = PopupText(current);
    if (txPULastVersion) txPULastVersion->text = PopupText(serverText);
    if (objPopupUpdate) objPopupUpdate->SetActive(true);
    // Marks that this version was offered; nothing reads it back.
    SettingsStore::Get().SetInt(
        m_strServerVersion_AND + "_" + std::to_string(m_iServerVersionCode_AND), 1);
}

void UpdateGameController::OnClickBtn_UPDATEGAME() {
    PromoUi::ClickSound();
    PromoAddress::OpenStorePage(PromoAddress::OwnPackage(), "UpdateGameController");
}

void UpdateGameController::OnClickBtnPopup_UpdateNow() {
    PromoUi::ClickSound();
    PromoAddress::OpenStorePage(PromoAddress::OwnPackage(), "UpdateGameController");
    if (objPopupUpdate) objPopupUpdate->SetActive(false);
}

// Closes the popup only; the update button stays, so the offer can still be taken.
void UpdateGameController::OnClickBtnPopup_NoThanks() {
    PromoUi::ClickSound();
    if (objPopupUpdate) objPopupUpdate->SetActive(false);
}

}  // namespace velmora
