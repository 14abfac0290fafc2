#include "promo/DemoControllerBtn.h"

#include "promo/AdsGameController.h"
#include "promo/MoreGameController.h"

namespace velmora {

void DemoControllerBtn::OnClick_BtnMoreGame() {
    if (MoreGameController::Instance) MoreGameController::Instance->EnableMoreGame();
}

void DemoControllerBtn::OnClick_BtnAdsGame() {
    if (AdsGameController::Instance) AdsGameController::Instance->OpenAdsGame();
}

}  // namespace velmora
