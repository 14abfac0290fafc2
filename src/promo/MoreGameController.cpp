#include "promo/MoreGameController.h"

#include <charconv>

#include "platform/compat/Charconv.h"
#include "promo/ControllerServer.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/MGItemManager.h"
#include "promo/PromoUi.h"

namespace velmora {

namespace {

// A float the way the version is shown to players: shortest form, "2.9", "3".
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void MoreGameController::Awake() {
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    PromoUi::ConnectHooks();
}

void MoreGameController::Start() {
    if (Instance != this) return;
    DisableMoreGame();  // the panel begins hidden
}

void MoreGameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoreGameController::OpenMoreGame() {
    if (!m_pRectContent) return;
    // Old rows leave at the end of the frame; hidden now, they neither show nor take taps.
    for (const auto& child : m_pRectContent->children()) {
        child->SetActive(false);
        Destroy(child.get());
    }

    if (m_txVersion) m_txVersion->text = "Version " + FloatText(DataManager::GetClientVersion());

    const int count = ControllerServer::Instance ? ControllerServer::Instance->iCountSS_MG : 0;
    m_fContentHeight = count * kItemHeight + kPadding;
    if (auto* rect = m_pRectContent->Get<UiRect>()) rect->size = {0, m_fContentHeight};
    // The content's origin is the view's centre while the list shows its top.
    float top = 0;
    if (m_pScrollView) {
        m_pScrollView->contentHeight = m_fContentHeight;
        m_pScrollView->SetVerticalPosition(0);
        top = m_pScrollView->viewSize.y * 0.5f;
    }

    const MGAssetsStorage* catalogue = MGAssetsStorage::Instance;
    for (int i = 0; i < count && prefMGItem; ++i) {
        float y = top - kPadding * 0.5f - kItemHeight * (i + 0.5f);
        GameObject* item = Instantiate(prefMGItem, m_pRectContent.get(), {0, y, 0});
        auto* manager = item ? item->GetInChildren<MGItemManager>() : nullptr;
        if (!manager) continue;
        const MGAppItemInfo* info = catalogue ? catalogue->At(i) : nullptr;
        if (info)
            manager->SetItemInfo(i, info->spriteIcon, info->strName, info->strDescription,
                                 info->strPack);
        else
            manager->SetItemInfo(i, -1, "", "", "");
    }

    for (auto& obj : arrObjComponent)
        if (obj) obj->SetActive(true);
}

void MoreGameController::DisableMoreGame() {
    for (auto& obj : arrObjComponent)
        if (obj) obj->SetActive(false);
}

int MoreGameController::ItemCount() const {
    if (!m_pRectContent) return 0;
    int n = 0;
    for (const auto& child : m_pRectContent->children())
        if (child->activeSelf() && !child->IsDestroying()) ++n;
    return n;
}

}  // namespace velmora
