#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

class UiImage;

// The paged help panel of the first levels. The game waits while it is open; the page the
// player closed it on is where it opens again.
class HelpMenuManager : public Behaviour {
  public:
    std::vector<GameObject*> arrImgGui;   // each page's picture
    std::vector<GameObject*> arrImgText;  // each page's text
    std::vector<UiImage*> arrImgDot;      // one dot per page
    int arrSpriteDot[2] = {-1, -1};       // [0] the current page's dot, [1] the others'
    int m_iCurIndex = 0;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickBtn_Next();
    void OnClickBtn_CloseHelp();
    void ShowImgGuiAt(int iIndex);
    void ShowImgTextAt(int iIndex);
    void ShowDotAt(int iIndex);

  private:
    void ShowPage(int iIndex);
    bool opened_ = false;
};

}  // namespace velmora
