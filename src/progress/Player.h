#pragma once
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// One arcade level's progress record. Records are shared (the map's list and the level being
// played hold the same object), so what the play scene writes lands in the list.
struct Player {
    int Level = 0;     // 1-500; index in DataLoader::MyData is Level - 1
    std::string Name;  // Level as decimal text; names the level's map file
    bool Locked = false;
    int Stars = 0;       // best star count, 0 (never won) to 3
    int HightScore = 0;  // best final score
    int Background = 0;  // play-scene background picture, 0-3

    // This record's group of the progress string: "Locked,Stars,HightScore,Background,".
    std::string ToSaveString() const;
};

using PlayerRef = std::shared_ptr<Player>;
using PlayerList = std::vector<PlayerRef>;

}  // namespace velmora
