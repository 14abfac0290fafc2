#pragma once
#include <string>

#include "promo/AssetsStorage.h"

namespace velmora {

// One promoted app of the native-style promotion block: its wide picture (PictureBank id, -1 until
// the download has ended), name and store package. Empty until its download ends.
struct NAVAppItemInfo {
    int spriteSS = -1;
    std::string strName;
    std::string strPack;
};

class NAVAssetsStorage : public AssetsStorage<NAVAppItemInfo, NAVAssetsStorage> {
  public:
    void CreateArrayStructItems(int iNum);
    void SetDataForStruct(int iIndex, int spriteSS, const std::string& strName,
                          const std::string& strPack);
};

}  // namespace velmora
