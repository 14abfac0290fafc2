#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Camera.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/Map.h"
#include "progress/PlayerUtils.h"
#include "scenes/HomeScene.h"
#include "scenes/InfoScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MapScene.h"
#include "support/Need.h"
#include "support/TestWorld.h"

namespace velmora::test {

// The progress scenes, and a stand-in play scene so that level starts have somewhere to go
// without building a board.
inline void RegisterProgressScenes() {
    RegisterLoadingScene();
    RegisterHomeScene();
    RegisterMapScene();
    RegisterInfoScene();
    Engine::Get().RegisterScene("PlayScene", [] { GameObject::Create("PlayStandIn"); });
}

// Progress where levels 1..open are open and the given ones carry stars.
inline void StoreProgress(int open, std::initializer_list<std::pair<int, int>> stars = {}) {
    PlayerList list = PlayerUtils().Parse(DataLoader::datadefaut());
    for (int i = 0; i < open; ++i) list[i]->Locked = false;
    for (auto [level, s] : stars) list[level - 1]->Stars = s;
    PlayerUtils().Save(list);
    SettingsStore::Get().SetInt("one", 1);
}

// Loads the map and runs frames until the 500 buttons are built and the map takes touches.
inline void OpenMap(TestWorld& w) {
    RegisterProgressScenes();
    w.LoadScene("MapScene");
    for (int i = 0; i < 400 && !(DataLoader::Data && DataLoader::Data->Built()); ++i) w.Step();
}

// The map's button of a level, or nullptr while it is not built.
inline GameObject* ButtonIfBuilt(int level) {
    return DataLoader::Data && level >= 1 && level <= int(DataLoader::Data->listmap.size())
               ? DataLoader::Data->listmap[level - 1].get()
               : nullptr;
}

// The same for a test that needs it: a map without it fails the test with the level named.
inline GameObject* Button(int level) {
    return &Need(ButtonIfBuilt(level), "the map's button of level " + std::to_string(level));
}

inline Vec2 ButtonPoint(int level) {
    return Button(level)->WorldPosition().xy();
}

inline float CameraY() {
    return Camera::main()->owner()->WorldPosition().y;
}

}  // namespace velmora::test
