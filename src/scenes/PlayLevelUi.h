#pragma once

namespace velmora {

class GameObject;
class Timer;

// The level's heads-up display and every panel inside a level, laid out on the 480 x 800
// canvas, wired to the Timer and TimerUpdate that drive them (made here unless the scene
// already has them).
//
// Call it from the play scene's builder after the play controller, the effect spawner, the
// supporter and the level context exist (it finds them in the scene). Their display fields
// point at this display afterwards: the score, level and energy widgets, the clock target,
// the hint count, the hint offer panel, the mission counters and the praise images. The
// touch blocker is the play controller's if it has one. Plain widgets already laid straight
// on `canvas` (a placeholder HUD) are hidden. `canvas` may be null: a canvas of its own is
// made then.
//
// Screen bands (canvas units, origin at the centre, y up): the top band y > 282 holds the
// pause button, level, score, hint button and the clock bar; the bottom band y < -298 the
// mission counters and the energy bar. The board fits between them: 9 rows of 64 units
// centred at canvas y = -8, which is a camera of half-height 6.25 world units standing
// 0.125 units above the board's centre.
Timer& BuildPlayLevelUi(GameObject* canvas);

}  // namespace velmora
