#pragma once
#include "platform/core/Engine.h"

namespace velmora {

// The promotion's panel layouts for a scene's canvas (what a scene file would hold). Each
// builder returns the object carrying the panel's behaviour. The update button goes on the
// canvas itself, so build it before the scene's own panels (they then cover it); the
// full-screen panels and the update popup get canvases of their own above the scene's.

// The more-games list with a native-style promotion block above it; begins hidden.
GameObject* BuildMoreGamesPanel(GameObject* canvas);
// The full-screen promotion that doubles as the exit prompt; begins hidden.
GameObject* BuildAdsGamePanel(GameObject* canvas);
// A native-style promotion block (picture, name, go button) at `pos` under `parent`.
GameObject* BuildAdsNativeBlock(GameObject* parent, Vec2 pos);
// The update button (top, beside the help button) and its popup, shown when a newer version is
// listed.
GameObject* BuildUpdateGame(GameObject* canvas);
// All of the above, in drawing order.
void BuildPromotionPanels(GameObject* canvas);

// One row of the more-games list (carries an MGItemManager).
Template MGItemTemplate();

}  // namespace velmora
