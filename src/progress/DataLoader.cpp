#include "progress/DataLoader.h"

#include <algorithm>
#include <cstdio>

#include "audio/MusicController.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/render/Animation.h"
#include "platform/render/Picture.h"
#include "progress/CameraMovement.h"
#include "progress/Map.h"
#include "progress/MapPositions.h"
#include "progress/PlayerUtils.h"
#include "progress/ServicesHooks.h"
#include "progress/StoreKeys.h"
#include "progress/WorldText.h"

namespace velmora {

namespace {
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

int DataLoader::DefaultBackground(int level) {
    struct Range {
        int last, background;
    };
    static constexpr Range kRanges[] = {{24, 0},  {46, 3},  {48, 1},  {85, 2},  {101, 0}, {121, 1},
                                        {140, 2}, {181, 3}, {223, 2}, {241, 1}, {279, 0}, {500, 2}};
    for (const Range& r : kRanges)
        if (level <= r.last) return r.background;
    return 2;
}

const std::string& DataLoader::datadefaut() {
    static const std::string text = [] {
        std::string s;
        for (int level = 1; level <= 500; ++level) {
            Player p;
            p.Locked = level != 1;
            p.Background = level == 1 ? 0 : DefaultBackground(level);
            s += p.ToSaveString();
        }
        return s;
    }();
    return text;
}

void DataLoader::WriteFirstRunDefaults() {
    auto& store = SettingsStore::Get();
    if (store.GetInt(KEY_FRISTTIME, 0) != 0) return;
    // Each Set is in the file before it returns, so a game that quits or is killed at once
    // keeps them. They are not synced to the disk here (a full checkpoint, 5-60 ms in the
    // frame that shows the map first): should the machine lose power before the next sync,
    // the mark, set after the levels, is lost with them or alone, and the next start writes
    // them again.
    store.SetString(KEY_DATA, datadefaut());
    store.SetInt(KEY_FRISTTIME, 1);
}

bool DataLoader::UnlockToGetScreenshot() {
    // Without a map visit in this run the list is still empty; saving it would wipe the
    // stored progress, so read it first.
    if (MyData.empty()) MyData = PlayerUtils().Load();
    // Two stars for every level, but never fewer than the player earned: a reward that
    // took away three-star results would be lost progress.
    for (auto& p : MyData) {
        p->Locked = false;
        p->Stars = std::max(p->Stars, 2);
    }
    return PlayerUtils().Save(MyData);
}

void DataLoader::Start() {
    Data = this;
    ServicesHooks::Get().SetOpenMapLevel();
    Time::timeScale = 1;
    listmap.assign(500, Handle<GameObject>());
    WriteFirstRunDefaults();
    // The map's music starts once with the map: asking for it with each of the 500 buttons
    // restarted the track 500 times while they were built.
    if (MusicController::Music) MusicController::Music->BG_map();
    StartSequence(MapButtonDrawer());
}

void DataLoader::OnDestroy() {
    if (Data == this) Data = nullptr;
}

void DataLoader::MapPosD() {
    mappos = MapPositions::Table();
}

Seq DataLoader::MapButtonDrawer() {
    enableclick = false;
    MapPosD();
    if (processbar) processbar->fillAmount = 0.1f;
    co_await Wait(0.3f);
    Log::Line("1");
    MyData = PlayerUtils().Load();
    if (processbar) processbar->fillAmount = 0.3f;
    Log::Line("2");
    co_await Wait(0.3f);
    for (int k = 0; k < 100; ++k) {
        if (processbar) processbar->fillAmount += 0.005f;
        for (int index = k; index < 500; index += 100) insmap(mappos[index], index);
        co_await NextFrame();
    }
    if (processbar) processbar->fillAmount = 1.0f;
    co_await Wait(0.3f);
    Log::Line("3");
    if (processbar && processbar->owner()->parent() && processbar->owner()->parent()->parent())
        processbar->owner()->parent()->parent()->SetActive(false);
    // The panel does not come back in this scene: its backdrop, a whole screen of pixels, is
    // painted again for the next loading screen instead of kept while the map shows.
    if (backdrop >= 0) PictureBank::Get().Release(backdrop);
    enableclick = true;
    built_ = true;
    // The build cover goes in both cases: after the glide the level popup holds the map.
    if (fade) fade->owner()->SetActive(false);
    CameraMovement* cam = CameraMovement::mcamera;
    const int target = CameraMovement::StarPointMoveIndex;
    if (target == -1 || target == 500 || target < 0 || target > 499) {
        if (cam && cam->StarPoint && cam->StarPoint->Child(0))
            if (auto* anim = cam->StarPoint->Child(0)->Get<Animator>()) anim->Play("StarPoint");
        co_return;
    }
    StarPointMove();
    co_await Wait(STARMOVE_TIME);
    cam = CameraMovement::mcamera;
    if (!cam) co_return;
    cam->PopUpShow(MyData[target]);
    if (listmap[target]) {
        Vec3 p = listmap[target]->WorldPosition();
        auto& store = SettingsStore::Get();
        store.SetFloat(store_keys::LASTPOS, p.y);
        store.SetFloat(store_keys::LASTPOSX, p.x);
        Log::Line("LASTPOSY : " + Number(store.GetFloat(store_keys::LASTPOSY)));
        Log::Line("LASTPOSX : " + Number(store.GetFloat(store_keys::LASTPOSX)));
    }
}

void DataLoader::insmap(Vec2 pos, int index) {
    if (!map || !mapParent) return;
    GameObject* button = Instantiate(map, mapParent, {pos.x, pos.y, 0});
    listmap[index] = button;
    ++placed_;
    button->name = std::to_string(index + 1);
    if (GameObject* number = button->Child(1))
        if (auto* text = number->Get<WorldText>()) text->text = std::to_string(index + 1);
    if (auto* m = button->Get<Map>()) {
        m->map = MyData[index];
        m->SetMapInfo();
    }
}

void DataLoader::StarPointMove() {
    enableclick = false;
    CameraMovement* cam = CameraMovement::mcamera;
    const int target = CameraMovement::StarPointMoveIndex;
    if (!cam || !cam->StarPoint || target < 0 || target >= int(listmap.size()) || !listmap[target])
        return;
    Vec3 to = listmap[target]->WorldPosition() + Vec3{0, 0, -0.3f};
    PlayStraightMove(*cam->StarPoint, cam->StarPoint->transform.localPosition, to.xy(),
                     STARMOVE_TIME, to.z);
    StartSequence(stopanimation());
}

Seq DataLoader::stopanimation() {
    CameraMovement* cam = CameraMovement::mcamera;
    if (!cam || !cam->StarPoint || !cam->StarPoint->Child(0)) co_return;
    Handle<GameObject> pin = cam->StarPoint->Child(0);
    if (auto* anim = pin->Get<Animator>()) anim->Stop();
    pin->transform.localPosition = {0, 0.619f, 0};
    co_await Wait(STARMOVE_TIME);
    if (!pin) co_return;
    if (auto* anim = pin->Get<Animator>()) anim->Play("StarPoint");
}

}  // namespace velmora
