/*
 * Simulates three kinds of ad with countdowns and overlay cards in place of a real ad service. A
 * load call sets a state and a timer, Update counts the timer down, and the matching finish method
 * settles on loaded or failed and passes the game's handler to EmitLater. Showing a loaded
 * interstitial or video uses up that load and starts a separate card, while a banner stays loaded
 * and is drawn as long as it is also marked visible. Cards are rebuilt from this state in
 * AddCards, and OnTap reads the same state, so timers and cards move on only through Update.
 */
#include "platform/services/DesktopAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"

namespace velmora {
namespace {

constexpr const char* kNoFill = "No fill";
constexpr const char* kNoUnit = "Invalid ad unit id";

bool Filled() {
    return PlatformSettings::Current().adFill;
}
float LoadSeconds() {
    // A negative setting counts as zero, and the load then ends at the next Update.
    return std::max(0.0f, PlatformSettings::Current().adLoadSeconds);
}

}  // namespace

// The layer is held by reference and used again in the destructor, so it must outlive this object.
DesktopAdNetwork::DesktopAdNetwork(OverlayLayer& overlays) : overlays_(overlays) {
    overlays_.Attach(this);
}

DesktopAdNetwork::~DesktopAdNetwork() {
    overlays_.Detach(this);
}

// --- banner ---

void DesktopAdNetwork::CreateBanner(const std::string& adUnitId, BannerSize size,
                                    AdPosition position, BannerEvents events) {
    // Starting from a fresh Banner drops an earlier banner's running load without an event. The
    // new one is idle and hidden, so it needs both LoadBanner and ShowBanner before it appears.
    banner_ = Banner{};
    banner_.exists = true;
    banner_.unitId = adUnitId;
    banner_.size = size;
    banner_.position = position;
    banner_.events = std::move(events);
}

void DesktopAdNetwork::LoadBanner(const AdRequest&) {
    if (!banner_.exists) {
        Log::Line("Ads: banner load without a banner view");
        return;
    }
    // A second call during a load is ignored, so the countdown does not start over. A banner that
    // is already loaded may load again; it leaves the screen until that load succeeds, because
    // BannerVisible needs the Loaded state.
    if (banner_.state == Load::Loading) return;
    banner_.state = Load::Loading;
    banner_.loadLeft = LoadSeconds();
}

void DesktopAdNetwork::ShowBanner() {
    // The flag is separate from the load state, so this may be called before the load ends and the
    // banner then appears once it is loaded.
    if (banner_.exists) banner_.visible = true;
}

void DesktopAdNetwork::HideBanner() {
    if (banner_.exists) banner_.visible = false;
}

void DesktopAdNetwork::DestroyBanner() {
    banner_ = Banner{};
}

void DesktopAdNetwork::FinishBannerLoad() {
    // An empty unit id fails whatever the fill setting says. An empty failure text stands for
    // success.
    std::string failure = banner_.unitId.empty() ? kNoUnit : (Filled() ? "" : kNoFill);
    if (failure.empty()) {
        banner_.state = Load::Loaded;
        EmitLater(lifeline_, banner_.events.loaded);
    } else {
        banner_.state = Load::Failed;
        Log::Line("Ads: banner failed to load: " + failure);
        EmitLater(lifeline_, banner_.events.failedToLoad, failure);
    }
}

OverlayRect DesktopAdNetwork::BannerRect(BannerSize size, AdPosition position) {
    float w = 320, h = 50;
    switch (size) {
        case BannerSize::Banner:
            w = 320;
            h = 50;
            break;
        case BannerSize::MediumRectangle:
            w = 300;
            h = 250;
            break;
        case BannerSize::FullBanner:
            w = 468;
            h = 60;
            break;
        case BannerSize::Leaderboard:
            w = 728;
            h = 90;
            break;
        case BannerSize::SmartBanner:
            w = OverlayLayer::kWidth;
            h = 50;
            break;
    }
    // Formats wider than the canvas are cut to it, which also keeps W - w below from going
    // negative. A medium rectangle at the bottom right, for instance, gets x = W - 300 and y = H -
    // 250 when the canvas is at least that wide.
    w = std::min(w, OverlayLayer::kWidth);
    const float W = OverlayLayer::kWidth, H = OverlayLayer::kHeight;
    float x = (W - w) / 2, y = H - h;
    switch (position) {
        case AdPosition::Top:
            x = (W - w) / 2;
            y = 0;
            break;
        case AdPosition::Bottom:
            x = (W - w) / 2;
            y = H - h;
            break;
        case AdPosition::TopLeft:
            x = 0;
            y = 0;
            break;
        case AdPosition::TopRight:
            x = W - w;
            y = 0;
            break;
        case AdPosition::BottomLeft:
            x = 0;
            y = H - h;
            break;
        case AdPosition::BottomRight:
            x = W - w;
            y = H - h;
            break;
        case AdPosition::Center:
            x = (W - w) / 2;
            y = (H - h) / 2;
            break;
    }
    return {x, y, w, h};
}

// --- interstitial ---

void DesktopAdNetwork::CreateInterstitial(const std::string& adUnitId, InterstitialEvents events) {
    interstitial_ = Interstitial{};
    interstitial_.exists = true;
    interstitial_.unitId = adUnitId;
    interstitial_.events = std::move(events);
}

void DesktopAdNetwork::LoadInterstitial(const AdRequest&) {
    if (!interstitial_.exists) {
        Log::Line("Ads: interstitial load without an interstitial");
        return;
    }
    // A loaded interstitial is kept until it is shown or replaced. After a failure or a showing
    // the state is Failed or Idle, so the same object can load again.
    if (interstitial_.state == Load::Loading || interstitial_.state == Load::Loaded) return;
    interstitial_.state = Load::Loading;
    interstitial_.loadLeft = LoadSeconds();
}

void DesktopAdNetwork::FinishInterstitialLoad() {
    std::string failure = interstitial_.unitId.empty() ? kNoUnit : (Filled() ? "" : kNoFill);
    if (failure.empty()) {
        interstitial_.state = Load::Loaded;
        EmitLater(lifeline_, interstitial_.events.loaded);
    } else {
        interstitial_.state = Load::Failed;
        Log::Line("Ads: interstitial failed to load: " + failure);
        EmitLater(lifeline_, interstitial_.events.failedToLoad, failure);
    }
}

bool DesktopAdNetwork::ShowInterstitial() {
    if (interstitial_.state != Load::Loaded) {
        Log::Line("Ads: no interstitial loaded");
        return false;
    }
    // This check comes before the state changes, so a refused interstitial stays loaded and can be
    // shown later.
    if (AnotherAdOnScreen()) {
        Log::Line("Ads: another ad is on screen");
        return false;
    }
    // An interstitial shows once; the game creates and loads the next one.
    interstitial_.state = Load::Idle;
    interstitialCard_.active = true;
    interstitialCard_.closeLeft =
        std::max(0.0f, PlatformSettings::Current().interstitialCloseDelay);
    // The handler is copied into the card because CreateInterstitial may replace interstitial_
    // while the card is still up.
    interstitialCard_.closed = interstitial_.events.closed;
    EmitLater(lifeline_, interstitial_.events.opening);
    return true;
}

// --- rewarded video ---

void DesktopAdNetwork::LoadRewarded(const AdRequest&, const std::string& adUnitId) {
    if (rewardedState_ == Load::Loading || rewardedState_ == Load::Loaded) return;
    // The id is stored only when a load really starts, so a call ignored above cannot change the
    // unit of the ad already in hand.
    rewardedUnitId_ = adUnitId;
    rewardedState_ = Load::Loading;
    rewardedLoadLeft_ = LoadSeconds();
}

void DesktopAdNetwork::FinishRewardedLoad() {
    std::string failure = rewardedUnitId_.empty() ? kNoUnit : (Filled() ? "" : kNoFill);
    if (failure.empty()) {
        rewardedState_ = Load::Loaded;
        EmitLater(lifeline_, rewardedEvents_.loaded);
    } else {
        rewardedState_ = Load::Failed;
        Log::Line("Ads: rewarded video failed to load: " + failure);
        EmitLater(lifeline_, rewardedEvents_.failedToLoad, failure);
    }
}

bool DesktopAdNetwork::ShowRewarded() {
    if (rewardedState_ != Load::Loaded) {
        Log::Line("Ads: no rewarded video loaded");
        return false;
    }
    if (AnotherAdOnScreen()) {
        Log::Line("Ads: another ad is on screen");
        return false;
    }
    // One load pays for one showing: from here IsRewardedLoaded is false and LoadRewarded is
    // accepted again, even while this video is still playing.
    rewardedState_ = Load::Idle;
    // The handlers are read when each event happens, so events attached later still
    // reach the game, as with the real network's single rewarded-video object.
    VideoCard::Handlers h;
    h.watched = [this] {
        EmitLater(lifeline_, rewardedEvents_.rewarded, Reward{"reward", 1.0});
        EmitLater(lifeline_, rewardedEvents_.closed);
    };
    h.skipped = [this] { EmitLater(lifeline_, rewardedEvents_.closed); };
    h.visited = [this] { EmitLater(lifeline_, rewardedEvents_.leavingApplication); };
    video_.Start(std::max(0.0f, PlatformSettings::Current().rewardedVideoSeconds), "Advertisement",
                 std::move(h));
    return true;
}

// Asks the shared layer instead of this object's own cards, so a modal card from another source
// can block an ad too.
bool DesktopAdNetwork::AnotherAdOnScreen() const {
    return overlays_.ModalActive();
}

// --- frame ---

void DesktopAdNetwork::Update(float dt) {
    // The && keeps the timer still unless a load is running. With 1.0 s left and steps of 0.4 s it
    // goes 0.6, 0.2, -0.2 and the load ends on the third call; a remainder within kCountdownSlack
    // also counts as done.
    if (banner_.state == Load::Loading && (banner_.loadLeft -= dt) <= kCountdownSlack)
        FinishBannerLoad();
    if (interstitial_.state == Load::Loading && (interstitial_.loadLeft -= dt) <= kCountdownSlack) {
        FinishInterstitialLoad();
    }
    if (rewardedState_ == Load::Loading && (rewardedLoadLeft_ -= dt) <= kCountdownSlack)
        FinishRewardedLoad();
    if (interstitialCard_.active) {
        interstitialCard_.closeLeft -= dt;
        // Settling on exactly 0 matters because AddCards and OnTap test for <= 0 without the
        // slack.
        if (interstitialCard_.closeLeft <= kCountdownSlack) interstitialCard_.closeLeft = 0;
    }
    video_.Update(dt);
}

void DesktopAdNetwork::AddCards(std::vector<OverlayCard>& out) const {
    if (BannerVisible()) {
        OverlayCard c;
        c.kind = OverlayKind::Banner;
        c.title = "Advertisement";
        c.body = "Banner ad";
        c.rect = BannerRect(banner_.size, banner_.position);
        out.push_back(std::move(c));
    }
    if (interstitialCard_.active) {
        OverlayCard c;
        c.kind = OverlayKind::Interstitial;
        c.title = "Advertisement";
        c.body = "Interstitial ad";
        c.rect = {0, 0, OverlayLayer::kWidth, OverlayLayer::kHeight};
        c.secondsLeft = interstitialCard_.closeLeft;
        c.closable = interstitialCard_.closeLeft <= 0;
        c.modal = true;
        // Rounding up shows 2.3 s as "3" and 0.4 s as "1", so the label does not reach "0" while
        // the button is still disabled.
        std::string label =
            c.closable ? std::string("X")
                       : std::to_string(static_cast<int>(std::ceil(interstitialCard_.closeLeft)));
        c.buttons.push_back({kCloseButton, label, kCloseRect, c.closable});
        out.push_back(std::move(c));
    }
    video_.AddCard(out);
}

bool DesktopAdNetwork::OnTap(float x, float y) {
    // While a video is active it alone decides what a tap does; the interstitial and the banner
    // are not asked.
    if (video_.Active()) return video_.OnTap(x, y);
    if (interstitialCard_.active) {
        // The tap area is the rectangle the button is drawn in. Before the delay has run out a tap
        // there closes nothing, yet it is still consumed below, like a tap elsewhere on this modal
        // card.
        if (interstitialCard_.closeLeft <= 0 && kCloseRect.Contains(x, y)) {
            interstitialCard_.active = false;
            EmitLater(lifeline_, interstitialCard_.closed);
            interstitialCard_.closed = nullptr;
        }
        return true;
    }
    // A tap on the banner would leave for the advertiser on a phone; here it just
    // must not fall through to the board underneath.
    return BannerVisible() && BannerRect(banner_.size, banner_.position).Contains(x, y);
}

}  // namespace velmora
