#pragma once

namespace velmora {

// Desktop play without a mouse, and the comfort settings: the focus ring over every screen's
// buttons, the world map's level buttons as focus targets (the map scrolls to the focused
// level), the board's keyboard cursor, and the volumes, reduced motion and high-contrast
// outlines from the settings panel. Call once at start-up; the objects persist across scenes.
void InstallAccessibility();

}  // namespace velmora
