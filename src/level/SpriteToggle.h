#pragma once
#include "jewels/Supporter.h"
#include "platform/core/Behaviour.h"

namespace velmora {

class UiImage;

// The hint switch: an on/off button whose state is kept under "UseHint".
class SpriteToggle : public Behaviour {
  public:
    static constexpr const char* KEY = Supporter::KEY_USE_HINT;

    int m_pSpriteOn = -1;
    int m_pSpriteOff = -1;
    bool m_bIsOn = true;
    bool m_bOnStatus = true;  // the state the picture shows
    UiImage* m_pImage = nullptr;

    bool bIsOn() const { return m_bIsOn; }
    void bIsOn(bool on) { m_bIsOn = on; }

    void OnEnable() override;
    void Update() override;

    void OnButtonClick_Hint();
    void ToggleChange();

  private:
    void ShowPicture();
    bool read_ = false;
};

}  // namespace velmora
