#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/services/Overlay.h"
#include "platform/soft/PixelMath.h"

namespace velmora::soft {

// What the overlay cards are drawn with; the painter provides it.
class CardCanvas {
  public:
    virtual ~CardCanvas() = default;
    virtual void Rect(float x, float y, float w, float h, Color c, const Rect& clip) = 0;
    virtual void Rounded(float x, float y, float w, float h, float radius, Color c) = 0;
    virtual void Label(const std::string& text, float px, bool bold, float x, float y, float w,
                       float h, TextAlign align, Color color, bool wrap) = 0;
};

// Where a card's title, body and countdown badge go, in design units (y down, like the card's
// rect). The title and the badge keep clear of the buttons: a button in the title's row pushes
// the title below it, and the badge sits left of a button in the top-right corner.
struct CardLayout {
    OverlayRect title, body, badge;  // w == 0: not shown
    float titlePx = 0, bodyPx = 0;
    bool small = false;
};
CardLayout LayoutCard(const OverlayCard& card);

// Lays the services' cards (Services::Get().overlays) out over the view: the dimming of a
// modal one, the card's face, title, body, countdown and buttons.
void DrawOverlayCards(CardCanvas& canvas, const std::vector<OverlayCard>& cards, const Rect& view);

// A white disc with a soft edge, (2 * kRoundR + 1) texels across, bank pixel layout: its
// quarters are a rounded rectangle's corners, its middle row and column stretch into the sides.
inline constexpr int kRoundR = 32;
const std::vector<std::uint32_t>& RoundedStamp();

}  // namespace velmora::soft
