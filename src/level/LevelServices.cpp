#include "level/LevelServices.h"

#include <string>

#include "level/Timer.h"
#include "platform/core/Log.h"

namespace velmora {

LevelServices& LevelServices::Get() {
    static LevelServices s;
    return s;
}

void LevelServices::Restore() {
    ShowInterstitialAds = [](ShowAdsMenu e) {
        Log::Line("interstitial asked at placement " + std::to_string(int(e)));
    };
    ShowBanner = [](bool show) { Log::Line(show ? "banner shown" : "banner hidden"); };
    CheckAdmob_RewardAvailable = [] { return false; };
    CheckVexa_RewardAvailable = [] { return false; };
    ShowRewardVideoAds = [](Action, Action skip) {
        Log::Line("rewarded video asked");
        if (skip) skip();
    };
    ShowVexaAds = [](Action, Action skip) {
        Log::Line("second-network video asked");
        if (skip) skip();
    };
    AnalyticLogEvent_WIN = [](int level) { Log::Line("analytics WIN " + std::to_string(level)); };
    AnalyticLogEvent_LOSE = [](int level) { Log::Line("analytics LOSE " + std::to_string(level)); };
    ProgressionEvent = [](Progression status, const std::string& first, const std::string& second,
                          std::optional<int> score) {
        std::string line = std::string("progression ") +
                           (status == Progression::Complete ? "complete " : "fail ") + first + " " +
                           second;
        if (score) line += " " + std::to_string(*score);
        Log::Line(line);
    };
}

}  // namespace velmora
