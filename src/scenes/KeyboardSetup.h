#pragma once

namespace velmora {

// Desktop play without a mouse: the focus ring over every screen's buttons, the world
// map's level buttons as focus targets (the map scrolls to the focused level), and the
// board's keyboard cursor. Call once at start-up; the objects persist across scenes.
void InstallKeyboardPlay();

}  // namespace velmora
