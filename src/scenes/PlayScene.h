#pragma once

namespace velmora {

// Registers "PlayScene": the board, the jewels and the play controllers of a level.
void RegisterPlayScene();

// The board layout shared by the builder and the test harness: the board's lower-left cell
// stands at this world point, the camera shows this many world units above and below its
// centre.
struct PlaySceneLayout {
    static constexpr float kBoardX = -3.0f;
    static constexpr float kBoardY = -4.0f;
    // Nine rows of 64 canvas units between the HUD's bands (see BuildPlayLevelUi).
    static constexpr float kCameraY = 0.125f;
    static constexpr float kCameraHalfHeight = 6.25f;
};

}  // namespace velmora
