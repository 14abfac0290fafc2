#include "promo/MGAssetsStorage.h"

namespace velmora {

void MGAssetsStorage::SetDataForStruct(int iIndex, int spriteIcon, const std::string& strName,
                                       const std::string& strDescription,
                                       const std::string& strPack) {
    if (iIndex < 0 || iIndex >= Count()) return;  // a download for a catalogue since replaced
    m_pStructItem[iIndex] = {spriteIcon, strName, strDescription, strPack};
}

}  // namespace velmora
