/*
 * Fills a promotion block with a random game from the native-style catalogue whenever it is
 * enabled. The pick is copied into members, and the yes button opens the store page from that
 * copy.
 */
#include "promo/AdsNativeGameController.h"

#include "platform/core/Random.h"
#include "promo/NAVAssetsStorage.h"
#include "promo/PromoAddress.h"
#include "promo/PromoUi.h"

namespace velmora {

void AdsNativeGameController::Awake() {
    if (!Instance) Instance = this;
}

void AdsNativeGameController::OnEnable() {
    OpenAdsGame();
}

void AdsNativeGameController::OnDestroy() {
    // The end of a later block changes nothing; once the first is gone, Instance stays null until
    // another block wakes.
    if (Instance == this) Instance = nullptr;
}

void AdsNativeGameController::OpenAdsGame() {
    const NAVAssetsStorage* catalogue = NAVAssetsStorage::Instance;
    // Nothing to show: the block keeps the game it showed before.
    if (!catalogue || catalogue->Count() == 0) return;
    const NAVAppItemInfo& item = catalogue->m_pStructItem[Random::Range(0, catalogue->Count())];
    // The id is -1 until the item's download has ended, and the old picture then stays.
    if (item.spriteSS >= 0 && m_ImgSS) m_ImgSS->picture = item.spriteSS;
    m_strName = item.strName;
    m_strPackName = item.strPack;
    if (txText && !m_strName.empty()) txText->text = m_strName;
}

void AdsNativeGameController::OnClickBtn_Yes() {
    PromoUi::ClickSound();
    PromoAddress::OpenStorePage(m_strPackName, "AdsNativeGameController");
}

void AdsNativeGameController::OnClickBtn_No() {
    PromoUi::QuitApp();
}

}  // namespace velmora
