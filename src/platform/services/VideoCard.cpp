#include "platform/services/VideoCard.h"

#include <cmath>
#include <utility>

namespace velmora {

void VideoCard::Start(float seconds, std::string title, Handlers handlers) {
    active_ = true;
    left_ = seconds;
    title_ = std::move(title);
    handlers_ = std::move(handlers);
}

void VideoCard::Update(float unscaledDt) {
    if (!active_) return;
    left_ -= unscaledDt;
    if (left_ > kCountdownSlack) return;
    left_ = 0;
    active_ = false;
    // Move the handler out first: it may start another video on this very card.
    auto watched = std::move(handlers_.watched);
    handlers_ = {};
    if (watched) watched();
}

bool VideoCard::OnTap(float x, float y) {
    if (!active_) return false;
    if (kSkipRect.Contains(x, y)) {
        active_ = false;
        auto skipped = std::move(handlers_.skipped);
        handlers_ = {};
        if (skipped) skipped();
    } else if (kVisitRect.Contains(x, y)) {
        if (handlers_.visited) handlers_.visited();
    }
    return true;
}

void VideoCard::AddCard(std::vector<OverlayCard>& out) const {
    if (!active_) return;
    OverlayCard c;
    c.kind = OverlayKind::RewardedVideo;
    c.title = title_;
    int whole = static_cast<int>(std::ceil(left_));
    c.body = "Rewarded video\nReward in " + std::to_string(whole) + " s";
    c.rect = {0, 0, OverlayLayer::kWidth, OverlayLayer::kHeight};
    c.secondsLeft = left_;
    c.closable = true;
    c.modal = true;
    c.buttons.push_back({kSkip, "Skip", kSkipRect, true});
    c.buttons.push_back({kVisit, "Visit advertiser", kVisitRect, true});
    out.push_back(std::move(c));
}

}  // namespace velmora
