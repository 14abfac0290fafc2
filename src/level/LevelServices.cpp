/*
 * Holds one shared table of callable hooks through which the level code reaches ads and analytics.
 * Restore fills it with defaults that forward to AdmobManager or to the progression analytics, and
 * the constructor calls it, so the hooks are set before their first use. A caller may replace a
 * hook; Restore puts the defaults back.
 */
#include "level/LevelServices.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "services/AdmobManager.h"
#include "services/ServiceAccess.h"

namespace velmora {

LevelServices& LevelServices::Get() {
    static LevelServices s;
    return s;
}

namespace {
AdmobManager* Ads() { return AdmobManager::Instance; }
}  // namespace

void LevelServices::Restore() {
    // The facade is looked up when the hook runs, not when it is installed, so one created later
    // is used without another Restore.
    ShowInterstitialAds = [](ShowAdsMenu e) {
        if (Ads())
            Ads()->ShowInterstitialAds(e);
        else
            Log::Line("interstitial asked at placement " + std::to_string(int(e)));
    };
    ShowBanner = [](bool show) {
        if (Ads())
            Ads()->ShowBanner(show);
        else
            Log::Line(show ? "banner shown" : "banner hidden");
    };
    CheckAdmob_RewardAvailable = [] { return Ads() && Ads()->CheckAdmob_RewardAvailable(); };
    CheckVexa_RewardAvailable = [] { return Ads() && Ads()->CheckVexa_RewardAvailable(); };
    // Without a facade neither callback runs, so ask the availability checks first; both answer
    // false in that case.
    ShowRewardVideoAds = [](Action ok, Action skip) {
        if (Ads())
            Ads()->ShowRewardVideoAds(std::move(ok), std::move(skip));
        else
            Log::Line("rewarded video asked without an ads facade");
    };
    ShowVexaAds = [](Action ok, Action skip) {
        if (Ads())
            Ads()->ShowVexaAds(std::move(ok), std::move(skip));
        else
            Log::Line("second-network video asked without an ads facade");
    };
    AnalyticLogEvent_WIN = [](int level) {
        if (Ads()) Ads()->orvane_AnalyticLogEvent_WIN(level);
    };
    AnalyticLogEvent_LOSE = [](int level) {
        if (Ads()) Ads()->orvane_AnalyticLogEvent_LOSE(level);
    };
    ProgressionEvent = [](Progression status, const std::string& first, const std::string& second,
                          std::optional<int> score) {
        Analytics* events = service_access::Events();
        // Without an analytics service the event is dropped.
        if (!events) return;
        events->Progression(status == Progression::Complete ? ProgressionStatus::Complete
                                                            : ProgressionStatus::Fail,
                            {first, second}, score);
    };
}

}  // namespace velmora
