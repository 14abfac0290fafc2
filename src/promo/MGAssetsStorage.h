#pragma once
#include <string>

#include "promo/AssetsStorage.h"

namespace velmora {

// One app of the more-games list: its square icon (PictureBank id, -1 until the download
// has ended), name, one-line description and store package. Empty until its download ends.
struct MGAppItemInfo {
    int spriteIcon = -1;
    std::string strName;
    std::string strDescription;
    std::string strPack;
};

class MGAssetsStorage : public AssetsStorage<MGAppItemInfo, MGAssetsStorage> {
  public:
    void SetDataForStruct(int iIndex, int spriteIcon, const std::string& strName,
                          const std::string& strDescription, const std::string& strPack);
};

}  // namespace velmora
