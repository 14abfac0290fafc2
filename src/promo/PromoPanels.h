#pragma once
#include "platform/core/Engine.h"

namespace velmora {

// The promotion's panel layouts on a scene's canvas (what a scene file would hold). Each
// builder returns the object carrying the panel's behaviour. Build them last on the canvas:
// later children draw on top and take the taps.

// The more-games list with a native-style promotion block above it; begins hidden.
GameObject* BuildMoreGamesPanel(GameObject* canvas);
// The full-screen promotion that doubles as the exit prompt; begins hidden.
GameObject* BuildAdsGamePanel(GameObject* canvas);
// A native-style promotion block (picture, name, go button) at `pos` under `parent`.
GameObject* BuildAdsNativeBlock(GameObject* parent, Vec2 pos);
// The update button (top left) and its popup, shown when a newer version is listed.
GameObject* BuildUpdateGame(GameObject* canvas);
// All of the above, in drawing order.
void BuildPromotionPanels(GameObject* canvas);

// One row of the more-games list (carries an MGItemManager).
Template MGItemTemplate();

}  // namespace velmora
