#pragma once
#include "platform/core/Behaviour.h"

namespace velmora {

class UiImage;
class UiText;

// The home screen's settings panel: music and sound volume in steps of a tenth, reduced
// motion and high-contrast jewels. Every change is stored at once and takes effect at once
// (through ComfortEffects when it is installed). The panel sits on a canvas of its own
// above the home screen, so its cover keeps the screen's other buttons from the finger
// and from the keys while it is open.
class SettingsPanel : public Behaviour {
  public:
    static constexpr float kStep = 0.1f;

    GameObject* panel = nullptr;  // the cover and the panel, hidden while closed
    UiText* musicValue = nullptr;
    UiText* soundValue = nullptr;
    UiImage* motionToggle = nullptr;
    UiImage* contrastToggle = nullptr;

    void Open();
    void Close();
    void ChangeMusic(int steps);
    void ChangeSound(int steps);
    void ToggleReducedMotion();
    void ToggleHighContrast();
    void Refresh();  // the texts and switches from the stored settings
};

// Adds the settings button to the home screen's canvas and builds the panel it opens.
SettingsPanel& BuildSettingsPanel(GameObject* homeCanvas);

}  // namespace velmora
