#pragma once

namespace velmora {

// "DemoScene": every picture, special jewel, cell overlay, effect and widget of the game on
// one screen, over a small playable board (tap a jewel, then a neighbour, to swap them; lines
// of three burst and the column refills). It shows what the backend draws before the real
// scenes exist, and is what the screenshot and the whole-process measurements run.
void RegisterDemoScene();

// Layout of the demo board, in design pixels (480 x 800, origin top-left), for tools that
// click on it.
struct DemoBoardLayout {
    static constexpr int kCols = 7, kRows = 9;
    static constexpr float kCell = 44;  // pixels per cell
    static constexpr float kLeft = 86;  // left edge of column 0
    static constexpr float kTop = 72;   // top edge of row 8
};

}  // namespace velmora
