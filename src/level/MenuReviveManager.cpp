#include "level/MenuReviveManager.h"

#include <algorithm>

#include "audio/SoundController.h"
#include "level/Timer.h"
#include "level/TimerUpdate.h"
#include "platform/core/Time.h"
#include "play/GameController.h"
#include "services/AdmobManager.h"

namespace velmora {

void MenuReviveManager::OnEnable() {
    if (auto* gc = GameController::action) gc->GameState = PAUSE;
    Time::timeScale = 0;
}

void MenuReviveManager::OnDisable() {
    if (auto* gc = GameController::action) gc->GameState = PLAYING;
    Time::timeScale = 1;
}

void MenuReviveManager::OnClickBtn_Revive() {
    if (SoundController::Sound) SoundController::Sound->Click();
    ShowRewardBasedAd();
}

void MenuReviveManager::OnClickBtn_No() {
    if (SoundController::Sound) SoundController::Sound->Click();
    gameObject().SetActive(false);
}

void MenuReviveManager::OnClickBtn_Close() {
    if (SoundController::Sound) SoundController::Sound->Click();
    gameObject().SetActive(false);
}

void MenuReviveManager::ShowRewardBasedAd() {
    // The video may end after the scene has changed: the outcomes check the panel first.
    Handle<MenuReviveManager> self(this);
    auto ok = [self] {
        if (self) self->successRevive();
    };
    auto skip = [self] {
        if (self) self->failseRevive();
    };
    AdmobManager* ads = AdmobManager::Instance;
    if (!ads) return;
    if (ads->CheckAdmob_RewardAvailable())
        ads->ShowRewardVideoAds(ok, skip);
    else if (ads->CheckVexa_RewardAvailable())
        ads->ShowVexaAds(ok, skip);
    // Neither network has a video: the panel simply stays, the player may decline.
}

void MenuReviveManager::successRevive() {
    gameObject().SetActive(false);
    if (Timer::timer) Timer::timer->StartSequence(IETimeIncRevive());
}

void MenuReviveManager::failseRevive() {
    // No reward: the offer stays on screen to try again or to decline.
}

Seq MenuReviveManager::IETimeIncRevive() {
    if (TimerUpdate::Instance) TimerUpdate::Instance->disableUpdateTick();
    for (int i = 0; i < REVIVE_FRAMES; ++i) {
        Timer* t = Timer::timer;
        if (!t) co_return;
        t->GameTime += 1.0f;
        const bool full = t->GameTime >= Timer::MAX_TIME;
        if (full) t->GameTime = Timer::MAX_TIME;
        t->timebarprocess(t->GameTime);
        if (full) break;
        co_await NextFrame();
    }
    if (TimerUpdate::Instance) TimerUpdate::Instance->enableUpdateTick();
}

}  // namespace velmora
