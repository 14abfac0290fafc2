#pragma once

namespace velmora {

// A phone game stops when the player looks away: when the window loses focus or the app
// goes to the background during play, the level pauses as if the pause button had been
// pressed. The backend calls this on the focus-lost / entering-background event. Returns
// true when it paused the level.
bool OnAppFocusLost();

}  // namespace velmora
