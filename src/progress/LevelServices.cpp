#include "progress/LevelServices.h"

namespace velmora {

namespace {

class NoLevelServices final : public LevelServices {
  public:
    void ShowBanner(bool) override {}
    void orvane_AnalyticHitScreen() override {}
    void ShowInterstitialAds(ShowAdsMenu) override {}
    bool TryShowRewardVideo(Action, Action) override { return false; }
    void orvane_AnalyticLogEvent_WIN(int) override {}
    void LevelStart(int) override {}
    void LevelErrorLog(int) override {}
    void WinMenuStart(int, int) override {}
    void LoseMenuStart(int) override {}
};

NoLevelServices none;
LevelServices* installed = &none;

}  // namespace

LevelServices& LevelServices::Get() {
    return *installed;
}

void LevelServices::Install(LevelServices* services) {
    // Only the address is kept, so the object must outlive its use or be replaced first.
    installed = services ? services : &none;
}

}  // namespace velmora
