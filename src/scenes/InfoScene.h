#pragma once

namespace velmora {

// "InfoScene": the game's name, version, how to play and credits.
void RegisterInfoScene();
void BuildInfoScene();

}  // namespace velmora
