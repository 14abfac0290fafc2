/*
 * Sizes the full-screen promotion's catalogue and fills its slots one at a time;
 * CreateArrayStructItems must come first, because a slot is accepted only below the current count.
 */
#include "promo/AGAssetsStorage.h"

#include "platform/core/Log.h"

namespace velmora {

void AGAssetsStorage::CreateArrayStructItems(int iNum) {
    AssetsStorage::CreateArrayStructItems(iNum);
    Log::Line("Create AG: " + std::to_string(iNum));
}

void AGAssetsStorage::SetDataForStruct(int iIndex, int spriteSS, const std::string& strName,
                                       const std::string& strPack) {
    if (iIndex < 0 || iIndex >= Count()) return;  // a download for a catalogue since replaced
    m_pStructItem[iIndex] = {spriteSS, strName, strPack};
}

}  // namespace velmora
