/*
 * Shows a single tip card and holds the level through PauseProtocol while the card is up, OnEnable
 * suspending and OnDisable releasing under the same owner.
 */
#include "level/TipsManager.h"

#include "jewels/PauseProtocol.h"
#include "platform/core/Random.h"
#include "play/PLayerInfo.h"

namespace velmora {

void TipsManager::OnEnable() {
    // The tip is drawn on the first enable only.
    if (!opened_) {
        opened_ = true;
        if (PLayerInfo::m_iWinCount <= 0 || arrTextTips.empty()) {
            gameObject().SetActive(false);
            return;
        }
        ShowTips(Random::Range(0, int(arrTextTips.size())));
        // ShowTips hides the card when the index has no picture, and a hidden card must not
        // suspend the level.
        if (!gameObject().activeSelf()) return;
    }
    // The card lies over the board: the level waits while it is read. Back puts it away.
    PauseProtocol::Suspend(this, [this] { gameObject().SetActive(false); });
}

void TipsManager::OnDisable() {
    if (!gameObject().IsDestroying()) PauseProtocol::Release(this);
}

void TipsManager::ShowTips(int iIndex) {
    if (iIndex < 0 || iIndex >= int(arrImgTips.size())) {
        gameObject().SetActive(false);
        return;
    }
    for (int i = 0; i < int(arrImgTips.size()); ++i)
        if (arrImgTips[i]) arrImgTips[i]->SetActive(i == iIndex);
    for (int i = 0; i < int(arrTextTips.size()); ++i)
        if (arrTextTips[i]) arrTextTips[i]->SetActive(i == iIndex);
}

}  // namespace velmora
