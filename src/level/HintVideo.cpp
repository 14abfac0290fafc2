#include "level/HintVideo.h"

#include "jewels/Supporter.h"
#include "progress/LevelServices.h"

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
    if (!LevelServices::Get().TryShowRewardVideo(ok, none))
        supporter.showResultNotifVexaAds_False();
}

}  // namespace velmora
