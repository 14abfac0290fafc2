#pragma once
#include <string>

namespace velmora {

// Registers every scene of the game with the engine. Each scene's builder lives in its own
// file in this folder; add one line to Scenes.cpp for a new scene.
void RegisterAllScenes();
// The scene the game opens at launch.
std::string FirstScene();

}  // namespace velmora
