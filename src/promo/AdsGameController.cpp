/*
 * Shows a random game from the full-screen catalogue and acts on the player's answer. OpenAdsGame
 * copies the chosen item's name and package into members, so the yes button still has them if the
 * catalogue is replaced while the panel is open.
 */
#include "promo/AdsGameController.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "promo/AGAssetsStorage.h"
#include "promo/PromoAddress.h"
#include "promo/PromoUi.h"

namespace velmora {

void AdsGameController::Awake() {
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    PromoUi::ConnectHooks();
}

void AdsGameController::OnDestroy() {
    // A duplicate removed in Awake also ends here; the test keeps it from clearing the real
    // instance.
    if (Instance == this) Instance = nullptr;
}

void AdsGameController::OpenAdsGame() {
    PromoUi::ClickSound();
    const AGAssetsStorage* catalogue = AGAssetsStorage::Instance;
    // No list this run (or an empty one): nothing to promote, the click is all there is.
    if (!catalogue || catalogue->Count() == 0) return;
    const AGAppItemInfo& item = catalogue->m_pStructItem[Random::Range(0, catalogue->Count())];
    if (item.spriteSS >= 0 && m_ImgSS) m_ImgSS->picture = item.spriteSS;
    m_strName = item.strName;
    m_strPackName = item.strPack;
    // Frostline gives "Try Frostline!", while an item without a name gives a blank caption instead
    // of "Try !".
    if (m_txName) m_txName->text = m_strName.empty() ? "" : "Try " + m_strName + "!";
    if (objAdsGameComponent) objAdsGameComponent->SetActive(true);
}

void AdsGameController::DisableAdsGame() {
    if (objAdsGameComponent) objAdsGameComponent->SetActive(false);
}

void AdsGameController::OnClickBtn_Yes() {
    PromoUi::ClickSound();
    PromoAddress::OpenStorePage(m_strPackName, "AdsGameController");
}

void AdsGameController::OnClickBtn_No() {
    PromoUi::ClickSound();
    PromoUi::QuitApp();
}

void AdsGameController::OnClickBtn_Close() {
    PromoUi::ClickSound();
    DisableAdsGame();
}

}  // namespace velmora
