// The special jewels' effects and the combinations of two specials swapped together.
#include "audio/SoundController.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"

namespace velmora {

namespace {
JewelObj* JewelAt(int x, int y) {
    return JewelSpawner::spawn ? JewelSpawner::spawn->At(x, y) : nullptr;
}
CellObj* CellAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    return gm && BoardGrid<int>::Inside(x, y) ? gm->GribCellObj(x, y).get() : nullptr;
}
void ShowNoSelect(bool on) {
    if (GameController::action && GameController::action->NoSelect)
        GameController::action->NoSelect->SetActive(on);
}
}  // namespace

void GameController::PBoom(int x, int y) {
    dropjewel();
    // The blast ignores covers: a jewel under ice or a lock goes and the cover stays.
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if ((i == x && j == y) || !BoardGrid<int>::Inside(i, j)) continue;
            JewelObj* o = JewelAt(i, j);
            if (o && o->jewel.JewelType != JewelKinds::STAR) o->Destroy();
        }
}

namespace {
// One sweep of a row (dx 1) or a column (dy 1), leaving the cell `skip` along it.
void Sweep(int fixedX, int fixedY, bool row, int skip) {
    std::vector<CellObj*> covers;
    std::vector<JewelObj*> jewels;
    const int n = row ? BoardGrid<int>::W : BoardGrid<int>::H;
    for (int i = 0; i < n; ++i) {
        if (i == skip) continue;
        const int x = row ? i : fixedX, y = row ? fixedY : i;
        CellObj* c = CellAt(x, y);
        if (c && c->cell.CellEffect > 0) covers.push_back(c);
        JewelObj* j = JewelAt(x, y);
        if (j && j->jewel.JewelType != JewelKinds::STAR && (!c || c->cell.CellEffect == 0))
            jewels.push_back(j);
    }
    // A sweep never takes a covered jewel: it strips the cover and leaves the jewel.
    for (CellObj* c : covers) c->RemoveEffect();
    for (JewelObj* j : jewels) j->Destroy();
}

// What a sweep would do to one cell: strip its cover, or else take its jewel.
void SweepCell(int x, int y) {
    CellObj* c = CellAt(x, y);
    if (c && c->cell.CellEffect > 0) {
        c->RemoveEffect();
        return;
    }
    JewelObj* j = JewelAt(x, y);
    if (j && j->jewel.JewelType != JewelKinds::STAR) j->Destroy();
}
}  // namespace

void GameController::PDestroyRow(int _x, int y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    Sweep(0, y, true, _x);
}

void GameController::PDestroyCollumn(int x, int _y) {
    dropjewel();
    if (SoundController::Sound) SoundController::Sound->Fire();
    Sweep(x, 0, false, _y);
}

void GameController::PDestroyType(int type, Vec3 pos) {
    StartSequence(DestroyType(type, pos));
}

Seq GameController::DestroyType(int type, Vec3 pos) {
    ShowNoSelect(true);
    dropjewel();
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            JewelObj* j = JewelAt(x, y);
            if (!j || j->jewel.JewelType != type) continue;
            if (EffectSpawner::effect)
                EffectSpawner::effect->MGE(pos, j->gameObject().WorldPosition());
            j->Destroy();
        }
    co_await Wait(0.2f);
    ShowNoSelect(false);
}

void GameController::PBonusTime() {
    StartSequence(TimeInc());
}

Seq GameController::TimeInc() {
    co_await Wait(1.2f);  // the clock icon flies for 1.2 s
    for (int i = 0; i < 22; ++i) {
        if (LevelFlow* t = LevelFlow::current) {
            if (t->IsWinning()) co_return;  // the time bonus counts the time left at the win
            t->GameTime += 1.0f;
            if (t->GameTime >= LevelFlow::MAX_TIME) {
                t->GameTime = LevelFlow::MAX_TIME;
                co_return;
            }
        }
        co_await NextFrame();
    }
}

// --- two specials swapped into each other ---------------------------------------------------

void GameController::PairProcess(JewelObj* j1, JewelObj* j2, GameObject* /*obj1*/,
                                 GameObject* obj2) {
    const int p1 = j1->jewel.JewelPower, p2 = j2->jewel.JewelPower;
    EffectSpawner* fx = EffectSpawner::effect;
    if (p1 == Power::BOOM && p2 == Power::BOOM) {
        Log::Line("*********** Boom vs Boom");
        j1->Destroy();
        j2->Destroy();
    } else if (IsLightning(p1) && IsLightning(p2)) {
        Log::Line("*********** Thunder vs Thunder");
        j1->jewel.JewelPower = 0;
        j2->jewel.JewelPower = 0;
        const Vec3 at = obj2->WorldPosition();
        if (fx) {
            fx->FireArrow(at.xy(), true);
            fx->FireArrow(at.xy(), false);
        }
        PDestroyCollumn(j1->X(), j1->Y());
        PDestroyRow(j1->X(), j1->Y());
        if (!j1->IsRemoved()) j1->Destroy();
        if (!j2->IsRemoved()) j2->Destroy();
    } else if (p1 == Power::BOOM && IsLightning(p2)) {
        Log::Line("*********** Boom vs Thunder");
        PBoomThunder(j1->X(), j1->Y());
    } else if (IsLightning(p1) && p2 == Power::BOOM) {
        Log::Line("*********** Thunder vs Boom");
        PBoomThunder(j2->X(), j2->Y());
    } else if ((p1 == Power::MAGIC && p2 == Power::BOOM) ||
               (p1 == Power::BOOM && p2 == Power::MAGIC)) {
        Log::Line("*********** Type 8 vs Boom | Boom vs Type8");
        JewelObj* bomb = p1 == Power::BOOM ? j1 : j2;
        PType8Boom(bomb->jewel.JewelType, bomb->gameObject().WorldPosition());
    } else if ((p1 == Power::MAGIC && IsLightning(p2)) || (IsLightning(p1) && p2 == Power::MAGIC)) {
        Log::Line("*********** Thunder vs Type 8 | Type 8 vs Thunder");
        JewelObj* bolt = IsLightning(p1) ? j1 : j2;
        PType8Thunder(bolt->jewel.JewelType, bolt->gameObject().WorldPosition());
    } else if (p1 == Power::MAGIC && p2 == Power::MAGIC) {
        Log::Line("*********** Type8 vs Type 8");
        StartSequence(IEPType8Type8());
    }
}

void GameController::PBoomThunder(int x, int y) {
    listPosFireArrow.clear();
    listPosPDestroy.clear();
    dropjewel();
    struct Visit {
        int x, y;
    };
    const Visit plus[5] = {{x - 1, y}, {x, y - 1}, {x, y}, {x, y + 1}, {x + 1, y}};
    auto record = [&](int cx, int cy, bool row) {
        const float z = row ? 1.0f : 0.0f;
        Vec3 w = MaskWorldPosition(cx, cy);
        listPosFireArrow.push_back(Vec3(w.x, w.y, z));
        listPosPDestroy.push_back(Vec3(float(cx), float(cy), z));
    };
    for (const Visit& v : plus) {
        if (!BoardGrid<int>::Inside(v.x, v.y)) continue;
        // Nothing in the plus fires by itself: the cross below does its work.
        if (JewelObj* j = JewelAt(v.x, v.y); j && j->jewel.JewelType != JewelKinds::STAR)
            j->jewel.JewelPower = 0;
        if (v.y == y && v.x != x)
            record(v.x, v.y, false);
        else if (v.x == x && v.y != y)
            record(v.x, v.y, true);
        else {
            record(v.x, v.y, true);
            record(v.x, v.y, false);
        }
    }
    EffectSpawner* fx = EffectSpawner::effect;
    for (size_t i = 0; i < listPosPDestroy.size(); ++i) {
        const Vec3 d = listPosPDestroy[i];
        const bool row = d.z == 1.0f;
        if (fx) fx->FireArrow(listPosFireArrow[i].xy(), !row);
        if (row)
            PDestroyRow(int(d.x), int(d.y));
        else
            PDestroyCollumn(int(d.x), int(d.y));
    }
    // The centre lies on none of the sweeps; the swapped bomb is used up all the same.
    SweepCell(x, y);
}

namespace {
// Turns every jewel of `type` into a special of `power` (a fresh 2 or 3 per jewel when
// lightning is asked for).
void Convert(GameController& gc, int type, Vec3 pos, bool lightning) {
    gc.listObjExpNow.clear();
    JewelSpawner* sp = JewelSpawner::spawn;
    EffectSpawner* fx = EffectSpawner::effect;
    if (!sp) return;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            JewelObj* j = sp->At(x, y);
            if (!j || !sp->JewelGrib(x, y) || j->jewel.JewelType != type) continue;
            if (fx) fx->MGE(pos, j->gameObject().WorldPosition());
            int picture = -1;
            if (lightning) {
                const int power = Random::Range(2, 4);
                j->jewel.JewelPower = power;
                const int index = type * 2 + (power == Power::ROW_LIGHTING ? 0 : 1);
                if (index >= 0 && index < int(sp->JewelSpriteArrow.size()))
                    picture = sp->JewelSpriteArrow[index];
            } else {
                j->jewel.JewelPower = Power::BOOM;
                if (type >= 0 && type < int(sp->JewelSpriteBoom.size()))
                    picture = sp->JewelSpriteBoom[type];
            }
            if (j->render) j->render->picture = picture;
            if (fx) fx->SpecialJewelEffect(j->Picture(), false);
            gc.listObjExpNow.push_back(j);
        }
}
}  // namespace

void GameController::PType8Boom(int type, Vec3 pos) {
    Convert(*this, type, pos, false);
    StartSequence(IEDestroyType8Boom());
}

void GameController::PType8Thunder(int type, Vec3 pos) {
    Convert(*this, type, pos, true);
    StartSequence(IEDestroyType8Thunder());
}

Seq GameController::IEDestroyListObjExpNow() {
    co_await Wait(0.4f);
    for (auto& h : listObjExpNow) {
        if (!h) continue;
        h->PlaySpecialClip();
    }
    co_await Wait(1.0f);
    // Read the list now: a second combination within these 1.4 s has replaced it.
    auto list = listObjExpNow;
    for (auto& h : list)
        if (h) h->Destroy();
}

// Both combinations share one timeline. The inner sequence is named before it is awaited:
// g++ 12 may destroy a temporary of a co_await expression twice.
Seq GameController::IEDestroyType8Boom() {
    Seq body = IEDestroyListObjExpNow();
    co_await body;
}
Seq GameController::IEDestroyType8Thunder() {
    Seq body = IEDestroyListObjExpNow();
    co_await body;
}

void GameController::PType8Type8() {
    StartSequence(IEPType8Type8());
}

Seq GameController::IEPType8Type8() {
    ShowNoSelect(true);
    co_await Wait(0.5f);
    dropjewel();
    EffectSpawner* fx = EffectSpawner::effect;
    for (int x = 0; x < BoardGrid<int>::W; ++x) {
        if (fx) fx->FireArrow(MaskWorldPosition(x, 4).xy(), true);
        PDestroyCollumn(x, 4);
    }
    for (int y = 0; y < BoardGrid<int>::H; ++y) {
        if (fx) fx->FireArrow(MaskWorldPosition(3, y).xy(), false);
        PDestroyRow(3, y);
    }
    ShowNoSelect(false);
    // Every sweep leaves (3, 4); the board is cleared all the same.
    SweepCell(3, 4);
}

}  // namespace velmora
