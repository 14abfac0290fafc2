#pragma once
#include <string>
#include <vector>

namespace velmora {

// What the desktop stand-ins put on screen, as plain data the backend draws each frame
// on top of the game. Coordinates are on the 480 x 800 design canvas, origin top-left,
// y down (the backend scales them like the rest of the UI).
struct OverlayRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// Frame times summed in floats fall a hair short of the whole (0.9 + 0.1 < 1.0), so a
// countdown counts as ended within this much of zero.
constexpr float kCountdownSlack = 1e-4f;

enum class OverlayKind { Banner, Interstitial, RewardedVideo, RateDialog, Toast };

struct OverlayButton {
    int id = 0;  // meaningful to the stand-in that made the card
    std::string label;
    OverlayRect rect;
    bool enabled = true;  // a disabled button is drawn greyed and ignores taps
};

struct OverlayCard {
    OverlayKind kind = OverlayKind::Toast;
    std::string title;
    std::string body;
    OverlayRect rect;
    float secondsLeft = 0;  // a countdown to draw; 0 when there is none
    bool closable = false;  // the card can be closed now
    bool modal = false;     // dims the game and takes every tap while it is up
    std::vector<OverlayButton> buttons;
};

// A stand-in that shows cards. Update runs every frame with unscaled time, so cards keep
// counting while the game's time scale is 0 (the revive panel freezes the game, not the ad).
class OverlaySource {
  public:
    virtual ~OverlaySource() = default;
    virtual void Update(float unscaledDt) = 0;
    virtual void AddCards(std::vector<OverlayCard>& out) const = 0;
    virtual bool OnTap(float x, float y) = 0;  // true when the tap hit one of its cards
};

class OverlayLayer {
  public:
    static constexpr float kWidth = 480.0f;
    static constexpr float kHeight = 800.0f;

    void Attach(OverlaySource* source);  // not owned; detach before destroying it
    void Detach(OverlaySource* source);

    void Update(float unscaledDt);
    // A tap on the design canvas. While a modal card is up it takes every tap, on a
    // button or not, so nothing reaches the game underneath.
    bool OnTap(float x, float y);
    // Back to front: strips and toasts first, modal cards last.
    std::vector<OverlayCard> Cards() const;
    bool ModalActive() const;
    // Design units at the canvas's bottom that a banner strip there covers (0 when none shows);
    // the screen keeps them clear of the game.
    float BottomStrip() const;

  private:
    std::vector<OverlaySource*> sources_;
};

// The id of the button under (x, y), or -1. Disabled buttons count as missed.
int HitButton(const OverlayCard& card, float x, float y);

}  // namespace velmora
