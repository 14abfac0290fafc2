#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/render/Ui.h"

namespace velmora {

// The scrolling more-games list. Rebuilt from the more-games catalogue every time it opens,
// so icons that arrived since show the next time. Single instance for its scene.
class MoreGameController : public Behaviour {
  public:
    static inline MoreGameController* Instance = nullptr;
    static constexpr float kItemHeight = 170;  // one row of the list
    static constexpr float kPadding = 110;     // above the first row and below the last

    Handle<UiText> m_txVersion;
    Template prefMGItem;                              // one list item (carries an MGItemManager)
    Handle<GameObject> m_pRectContent;                // the scrolling content
    Handle<ScrollRect> m_pScrollView;                 // the window onto it
    std::vector<Handle<GameObject>> arrObjComponent;  // what makes up the panel

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenMoreGame();
    void EnableMoreGame() { OpenMoreGame(); }
    void DisableMoreGame();

    float ContentHeight() const { return m_fContentHeight; }
    int ItemCount() const;  // items under the content, leaving ones not counted

  private:
    float m_fContentHeight = 0;
};

}  // namespace velmora
