#pragma once

namespace velmora {

// "MapScene": the world map with the 500 level buttons.
void RegisterMapScene();
void BuildMapScene();

}  // namespace velmora
