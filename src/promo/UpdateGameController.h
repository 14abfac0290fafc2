#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"

namespace velmora {

// The update button and popup: shown when the app list names a newer version code of this
// app than the one running. Compares what the server check holds when it starts, so the
// first home screen of a run usually offers nothing yet.
class UpdateGameController : public Behaviour {
  public:
    Handle<GameObject> objBtnUpdateGame;
    Handle<UiText> txCurVersion;
    Handle<UiText> txLastVersion;
    Handle<UiText> txNumberUpdate;
    Handle<GameObject> objPopupUpdate;
    Handle<UiText> txPUCurVersion;
    Handle<UiText> txPULastVersion;

    int m_iCurVersionCode_AND = 0;
    std::string m_strServerVersion_AND;
    int m_iServerVersionCode_AND = 0;

    void Start() override;

    void OnClickBtn_UPDATEGAME();
    void OnClickBtnPopup_UpdateNow();
    void OnClickBtnPopup_NoThanks();

    // The code after the hyphen of "<version> - <code>"; nullopt when there is none.
    static std::optional<int> VersionCode(std::string_view versionText);
    // Blanks out, and each "-" written as " - ": "1.2.0-7" and "1.2.0 - 7" both become
    // "1.2.0 - 7".
    static std::string PopupText(std::string_view versionText);
};

}  // namespace velmora
