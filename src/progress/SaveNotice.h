#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

class SettingsStore;

// A short line over every screen when the player's progress did not reach the disk (a full
// disk, a read-only or unusable data folder) or the stored progress was damaged. A
// confirmation the game shows is true only for what was saved; this says the rest, and the
// game goes on. Persistent single instance, created with the others.
class SaveNotice : public Behaviour {
  public:
    static inline SaveNotice* Instance = nullptr;

    static constexpr const char* strNotSaved = "Progress could not be saved";
    static constexpr const char* strCannotSave =
        "Progress cannot be saved on this device.\nYou can play on, but it will not be kept.";
    static constexpr const char* strRecovered =
        "Saved data was damaged.\nWhat could still be read was kept.";
    static constexpr float SHOW_SECONDS = 3.5f;

    UiText* txNotice = nullptr;
    GameObject* objPanel = nullptr;

    static GameObject* Create();

    // A save that did not reach the disk. On a store that can never save the player was told
    // once already, when the game started.
    static void ProgressNotSaved();
    // Tells the player, once per run, what the store could not do when it was opened.
    static void TellStoreStanding();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show(const std::string& text);
    bool Showing() const { return objPanel && objPanel->activeSelf(); }

  private:
    float left_ = 0;  // seconds the line stays up, counted in unscaled time (the revive
                      // panel stops the game's clock, not this)
    // The store the player was told about: a store installed later is told about afresh.
    static inline const SettingsStore* told_ = nullptr;
};

}  // namespace velmora
