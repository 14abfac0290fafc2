#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// The music and sound switch buttons of a screen. When the screen starts they apply the
// stored switches to the two players; each press flips one switch and its player.
class SoundMusicButtonControll : public Behaviour {
  public:
    UiImage* Music = nullptr;  // the music button's image
    UiImage* Sound = nullptr;  // the sound button's image

    void Start() override { SetButtonState(); }
    void SetButtonState();
    void BMusic();
    void BSound();
};

}  // namespace velmora
