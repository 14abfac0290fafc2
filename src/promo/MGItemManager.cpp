#include "promo/MGItemManager.h"

#include "platform/core/Log.h"
#include "promo/PromoAddress.h"
#include "promo/PromoUi.h"

namespace velmora {

void MGItemManager::SetItemInfo(int iIndex, int spriteIcon, const std::string& strName,
                                const std::string& strDes, const std::string& strPack) {
    m_iIndex = iIndex;
    if (spriteIcon >= 0 && m_ImgIcon) m_ImgIcon->picture = spriteIcon;
    if (m_txName) m_txName->text = strName.empty() ? kLoadingName : strName;
    if (m_txDescription) m_txDescription->text = strDes;
    m_strPackage = strPack;
}

void MGItemManager::OnClickItem() {
    PromoUi::ClickSound();
    Log::Line("CLick Android");
    PromoAddress::OpenStorePage(m_strPackage, "MGItemManager");
}

}  // namespace velmora
