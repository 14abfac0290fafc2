#include "platform/services/Overlay.h"

#include <algorithm>

namespace velmora {

void OverlayLayer::Attach(OverlaySource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void OverlayLayer::Detach(OverlaySource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void OverlayLayer::Update(float unscaledDt) {
    // A source may attach or detach others while updating; walk a copy.
    auto sources = sources_;
    for (auto* s : sources) s->Update(unscaledDt);
}

bool OverlayLayer::OnTap(float x, float y) {
    std::vector<OverlayCard> cards;
    // The newest modal card is on top: it alone sees the tap, and swallows it.
    for (auto it = sources_.rbegin(); it != sources_.rend(); ++it) {
        cards.clear();
        (*it)->AddCards(cards);
        bool modal = std::any_of(cards.begin(), cards.end(), [](auto& c) { return c.modal; });
        if (modal) {
            (*it)->OnTap(x, y);
            return true;
        }
    }
    for (auto it = sources_.rbegin(); it != sources_.rend(); ++it) {
        if ((*it)->OnTap(x, y)) return true;
    }
    return false;
}

std::vector<OverlayCard> OverlayLayer::Cards() const {
    std::vector<OverlayCard> all;
    for (auto* s : sources_) s->AddCards(all);
    std::stable_partition(all.begin(), all.end(), [](auto& c) { return !c.modal; });
    return all;
}

bool OverlayLayer::ModalActive() const {
    auto cards = Cards();
    return std::any_of(cards.begin(), cards.end(), [](auto& c) { return c.modal; });
}

float OverlayLayer::BottomStrip() const {
    float strip = 0;
    for (const OverlayCard& c : Cards()) {
        // A strip that reaches the bottom edge; a banner placed at the top or centre leaves
        // the game's bottom alone.
        if (c.kind == OverlayKind::Banner && !c.modal && c.rect.y + c.rect.h >= kHeight - 0.5f)
            strip = std::max(strip, kHeight - c.rect.y);
    }
    return strip;
}

int HitButton(const OverlayCard& card, float x, float y) {
    for (auto& b : card.buttons) {
        if (b.enabled && b.rect.Contains(x, y)) return b.id;
    }
    return -1;
}

}  // namespace velmora
