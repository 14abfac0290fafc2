#include "level/MenuReviveManager.h"

#include <algorithm>

#include "audio/SoundController.h"
#include "jewels/PauseProtocol.h"
#include "level/Timer.h"
#include "platform/core/Time.h"
#include "play/GameController.h"
#include "progress/LevelServices.h"

namespace velmora {

namespace {
// The revive's refill holds the clock under its own claim of the level's Timer.
constexpr int kRefillClaim = 1;
}  // namespace

void MenuReviveManager::OnEnable() {
    // The back key declines, through the same path as the close button.
    PauseProtocol::Suspend(this, [this] { OnClickBtn_Close(); });
    Time::timeScale = 0;
}

void MenuReviveManager::OnDisable() {
    videoPending_ = false;
    Time::timeScale = 1;
    if (!gameObject().IsDestroying()) PauseProtocol::Release(this);
}

void MenuReviveManager::OnClickBtn_Revive() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (videoPending_) return;  // one video at a time
    ShowRewardBasedAd();
}

void MenuReviveManager::OnClickBtn_No() {
    if (SoundController::Sound) SoundController::Sound->Click();
    Decline();
}

void MenuReviveManager::OnClickBtn_Close() {
    if (SoundController::Sound) SoundController::Sound->Click();
    Decline();
}

void MenuReviveManager::Decline() {
    // A video that is playing was started for the revive: its end decides, so the offer
    // cannot be declined from under it.
    if (videoPending_) return;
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
    if (LevelServices::Get().TryShowRewardVideo(ok, skip)) videoPending_ = true;
    // Neither network has a video: the panel simply stays, the player may decline.
}

void MenuReviveManager::successRevive() {
    videoPending_ = false;
    Timer* t = Timer::timer;
    // Only an offer still open can be taken up: a level that ended meanwhile stays ended.
    if (!gameObject().activeSelf() || !t) return;
    // The refill's claim comes first, so closing the offer never lets the clock run out
    // on the frame between.
    PauseProtocol::HoldClock(t, kRefillClaim);
    gameObject().SetActive(false);
    t->StartSequence(IETimeIncRevive());
}

void MenuReviveManager::failseRevive() {
    // No reward: the offer stays on screen to try again or to decline.
    videoPending_ = false;
}

Seq MenuReviveManager::IETimeIncRevive() {
    Timer* owner = Timer::timer;
    PauseProtocol::HoldClock(owner, kRefillClaim);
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
    PauseProtocol::Release(owner, kRefillClaim);
}

}  // namespace velmora
