#include "level/HintVideo.h"

#include "jewels/Supporter.h"
#include "services/AdmobManager.h"

namespace velmora {

void ShowVideoForHints(Supporter& supporter) {
    if (supporter.objRequestHintTable) supporter.objRequestHintTable->SetActive(false);
    // The video can end after the level has been left: the outcomes check the supporter.
    Handle<Supporter> sp(&supporter);
    auto ok = [sp] {
        if (sp) sp->WatchVideoSuccessful();
    };
    auto none = [sp] {
        if (sp) sp->showResultNotifVexaAds_False();
    };
    AdmobManager* ads = AdmobManager::Instance;
    if (ads && ads->CheckAdmob_RewardAvailable())
        ads->ShowRewardVideoAds(ok, none);
    else if (ads && ads->CheckVexa_RewardAvailable())
        ads->ShowVexaAds(ok, none);
    else
        supporter.showResultNotifVexaAds_False();
}

}  // namespace velmora
