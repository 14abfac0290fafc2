#pragma once
#include "board/GameState.h"

namespace velmora {

// The match in play as the board sees it: its state and the missions' counts, which the
// cells keep as their layers peel and the board's setup resets. GameController (play/) is
// the one; it sits above the board, so the board reaches it through this.
class BoardPlay {
  public:
    static inline BoardPlay* current = nullptr;  // the awake GameController, or none

    int GameState = PLAYING;
    int CellNotEmpty = 0;
    int m_iCellCount_Type1 = 0, m_iCellCount_Type2 = 0, m_iCellCount_Type3 = 0;
    int m_iCellCountCur_Type1 = 0, m_iCellCountCur_Type2 = 0, m_iCellCountCur_Type3 = 0;
    bool isShowStar = false;

    virtual ~BoardPlay() = default;

    // The mission panel shows the counts the new board has set.
    virtual void EnableShowMission() = 0;
};

}  // namespace velmora
