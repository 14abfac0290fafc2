#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// One row of the more-games list.
class MGItemManager : public Behaviour {
  public:
    static constexpr const char* kLoadingName = "App Name Loading...";

    Handle<UiImage> m_ImgIcon;
    Handle<UiText> m_txName;
    Handle<UiText> m_txDescription;
    std::string m_strPackage;

    // spriteIcon -1: the item's download has not ended, the template's icon stays.
    void SetItemInfo(int iIndex, int spriteIcon, const std::string& strName,
                     const std::string& strDes, const std::string& strPack);
    void OnClickItem();

    int m_iIndex = -1;
};

}  // namespace velmora
