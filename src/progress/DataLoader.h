#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/render/Ui.h"
#include "progress/Player.h"
#include "progress/StoreKeys.h"

namespace velmora {

// The world map's start: progress records, the 500 level buttons built over 100 frames behind
// the loading bar, and the marker's glide to the level chosen by the win panel's next button.
class DataLoader : public Behaviour {
  public:
    static inline DataLoader* Data = nullptr;
    static inline PlayerList MyData;         // the 500 records, index = level - 1
    static inline std::vector<Vec2> mappos;  // button positions, index = level - 1
    static inline bool enableclick = false;  // level buttons take touches

    static constexpr std::string_view KEY_DATA = store_keys::DATA;
    static constexpr std::string_view KEY_FRISTTIME = store_keys::FRISTTIME;
    static constexpr float STARMOVE_TIME = 1.5f;
    static const std::string& datadefaut();   // the first-run progress string
    static int DefaultBackground(int level);  // the background of a level's range

    Template map;                     // one level button
    GameObject* mapParent = nullptr;  // under which the buttons stand
    std::vector<Handle<GameObject>> listmap;
    UiImage* processbar = nullptr;  // the loading bar; its grandparent is the loading panel
    UiImage* fade = nullptr;        // blocks touches while the map is built
    // The loading panel's backdrop picture, given back once the panel has gone for good.
    int backdrop = -1;
    // [0] locked, [1] open never won, [2] won, [3] open pressed, [4] won pressed
    int MapSprite[5] = {-1, -1, -1, -1, -1};

    void Start() override;
    void OnDestroy() override;
    Seq MapButtonDrawer();
    void insmap(Vec2 pos, int index);
    void StarPointMove();
    Seq stopanimation();
    void MapPosD();

    // Writes the defaults once ("one" guards it); called before the map is built.
    static void WriteFirstRunDefaults();
    // Opens every level with two stars and saves (the rewarded unlock of all levels).
    static bool UnlockToGetScreenshot();  // whether the unlock is on disk
    bool Built() const { return built_; }
    int Placed() const { return placed_; }  // buttons placed so far

  private:
    bool built_ = false;
    int placed_ = 0;
};

}  // namespace velmora
