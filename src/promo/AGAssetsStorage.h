#pragma once
#include <string>

#include "promo/AssetsStorage.h"

namespace velmora {

// One promoted app of the full-screen promotion (the exit prompt): its wide picture (PictureBank
// id, -1 until the download has ended), name and store package. Empty until its download ends.
struct AGAppItemInfo {
    int spriteSS = -1;
    std::string strName;
    std::string strPack;
};

class AGAssetsStorage : public AssetsStorage<AGAppItemInfo, AGAssetsStorage> {
  public:
    void CreateArrayStructItems(int iNum);
    void SetDataForStruct(int iIndex, int spriteSS, const std::string& strName,
                          const std::string& strPack);
};

}  // namespace velmora
