#include "play/GameController.h"

#include "audio/SoundController.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/PauseProtocol.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "jewels/Ulti.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "play/EffectSpawner.h"
#include "play/PLayerInfo.h"
#include "progress/Configure.h"

namespace velmora {

void GameController::Awake() {
    action = this;
    BoardPlay::current = this;
    JewelPlay::current = this;
    isAllowMoveJewel = true;
    listPosFireArrow.clear();
    listPosPDestroy.clear();
    listObjExpNow.clear();
}

void GameController::Start() {
    StartSequence(LevelStart());
}

void GameController::Update() {
    JewelSelecter();
    backpress();
}

void GameController::OnDestroy() {
    if (action == this) action = nullptr;
    if (BoardPlay::current == this) BoardPlay::current = nullptr;
    if (JewelPlay::current == this) JewelPlay::current = nullptr;
}

bool GameController::IsJewel(const GameObject* o) {
    return o && o->name.find("Jewel") != std::string::npos;
}

// --- level start ---------------------------------------------------------------------------

Seq GameController::LevelStart() {
    if (Configure::instance) Configure::instance->m_iNumLevelPlayed += 1;
    std::string mapName = "classic";
    if (PLayerInfo::MODE == 1 && PLayerInfo::MapPlayer) mapName = PLayerInfo::MapPlayer->Name;
    if (GribManager* gm = GribManager::cell) gm->StartSequence(gm->GribMapCreate(mapName));
    // The board needs 1.0 s and three frames; its jewels have appeared by then.
    co_await Wait(1.5f);
    // A classic board that could offer no move has already lost: it does not open.
    if (GameState == LOST) co_return;
    if (EffectSpawner* fx = EffectSpawner::effect) fx->StartSequence(fx->ComboTick());
    if (LevelFlow::current) LevelFlow::current->TimeTick(true);
    m_bBoardReady = true;
    // A panel opened during the start (the pause panel, the tip card) keeps the level held;
    // the board opens when the last of them closes.
    if (PauseProtocol::PlaySuspended()) co_return;
    GameState = PLAYING;
    if (NoSelect) NoSelect->SetActive(false);
}

// --- input ---------------------------------------------------------------------------------

GameObject* GameController::JewelTouchChecker(Vec2 mouseposition) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 world = cam->ScreenToWorldPoint(mouseposition);
    // The nearest touch area wins, so NoSelect laid over the board blocks the jewels.
    BoxCollider2D* hit = Physics2D::OverlapPoint(world.xy());
    return hit ? hit->owner() : nullptr;
}

bool GameController::DistanceChecker(GameObject* obj1, GameObject* obj2) {
    JewelObj* a = obj1 ? obj1->Get<JewelObj>() : nullptr;
    JewelObj* b = obj2 ? obj2->Get<JewelObj>() : nullptr;
    if (!a || !b) return false;
    return Distance(a->jewel.JewelPosition, b->jewel.JewelPosition) <= 1.0f;
}

void GameController::JewelSelecter() {
    // A press that lands on a panel's button or picture belongs to the panel, not the board.
    if (Input::GetMouseButtonDown() && Input::PointerOverUi()) {
        ishold = false;
        return;
    }
    if (Input::GetMouseButtonDown() && isAllowMoveJewel) {
        ishold = true;
        if (!Pointer) Pointer = JewelTouchChecker(Input::mousePosition());
        if (Pointer && !IsJewel(Pointer.get())) Pointer.reset();
        // An earlier selection stays: a touch that goes down elsewhere does not replace it.
    } else if (Input::GetMouseButton() && ishold && isAllowMoveJewel && Pointer) {
        if (JewelObj* pj = Pointer->Get<JewelObj>(); pj && (pj->IsRemoved() || pj->isMove)) {
            // The selected jewel left the board, or fell, under the finger: nothing to swap.
            DropSelection(Pointer.get());
            return;
        }
        EnableSelector(Pointer->WorldPosition());
        Selected = JewelTouchChecker(Input::mousePosition());
        const JewelObj* sj = Selected ? Selected->Get<JewelObj>() : nullptr;
        if (Selected && Selected != Pointer && IsJewel(Selected.get()) && !(sj && sj->isMove)) {
            if (DistanceChecker(Pointer.get(), Selected.get())) {
                RuleChecker(Pointer.get(), Selected.get());
                Pointer.reset();
                Selected.reset();
                if (Selector) Selector->SetActive(false);
            } else {
                Pointer = Selected;
                Selected.reset();
                EnableSelector(Pointer->WorldPosition());
            }
        }
    } else if (Input::GetMouseButtonUp()) {
        ishold = false;  // the selection and its highlight stay
    }
}

void GameController::DropSelection(const GameObject* jewel) {
    if (!Pointer || Pointer.get() != jewel) return;
    Pointer.reset();
    Selected.reset();
    if (Selector) Selector->SetActive(false);
}

void GameController::EnableSelector(Vec3 pos) {
    if (!Selector) return;
    Vec3 p = Selector->WorldPosition();
    Selector->SetWorldPosition(Vec3(pos.x, pos.y, p.z));
    Selector->SetActive(true);
}

void GameController::DisableSelector() {
    if (Selector) Selector->SetActive(false);
    isAllowMoveJewel = false;
}

void GameController::DisbaleMoveJewel() {
    isAllowMoveJewel = false;
}
void GameController::EnableMoveJewel() {
    isAllowMoveJewel = true;
}

void GameController::backpress() {
    if (!Input::BackPressed() || !LevelFlow::current) return;
    // The topmost panel closes its own way (the revive offer declines, the pause panel
    // resumes); with none open the back key pauses.
    LevelFlow::current->Back();
}

void GameController::SwapJewelPosition(GameObject* jewel1, GameObject* jewel2) {
    JewelObj* j1 = jewel1 ? jewel1->Get<JewelObj>() : nullptr;
    JewelObj* j2 = jewel2 ? jewel2->Get<JewelObj>() : nullptr;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!j1 || !j2 || !sp) return;
    std::swap(j1->jewel.JewelPosition, j2->jewel.JewelPosition);
    sp->Register(j1->X(), j1->Y(), j1);
    sp->Register(j2->X(), j2->Y(), j2);
    if (j1->jewel.JewelType == JewelKinds::STAR || j2->jewel.JewelType == JewelKinds::STAR)
        WinChecker();
}

// --- the swap test -------------------------------------------------------------------------

bool GameController::Covered(Vec2 cell) {
    const GribManager* gm = GribManager::cell;
    const int x = int(cell.x), y = int(cell.y);
    if (!gm || !BoardGrid<int>::Inside(x, y)) return false;
    const CellObj* c = gm->GribCellObj(x, y).get();
    return c && c->cell.CellEffect != 0;
}

void GameController::RuleChecker(GameObject* obj1, GameObject* obj2) {
    JewelObj* j1 = obj1 ? obj1->Get<JewelObj>() : nullptr;
    JewelObj* j2 = obj2 ? obj2->Get<JewelObj>() : nullptr;
    if (!j1 || !j2) return;
    const Vec2 p1 = j1->jewel.JewelPosition, p2 = j2->jewel.JewelPosition;
    const int t1 = j1->jewel.JewelType, t2 = j2->jewel.JewelType;
    // Both lists describe the board after the swap: the scans stop at the mover's own cell,
    // which the other jewel will hold.
    JewelList list1 =
        Ulti::ListPlus(j1->GetCollumn(p2, t1, nullptr), j1->GetRow(p2, t1, nullptr), j1);
    JewelList list2 =
        Ulti::ListPlus(j2->GetCollumn(p1, t2, nullptr), j2->GetRow(p1, t2, nullptr), j2);
    const int w1 = j1->jewel.JewelPower, w2 = j2->jewel.JewelPower;
    bool accept = false;
    if (Covered(p1) || Covered(p2)) {
        // A lock holds its jewel and a covered jewel never joins a line: a swap into or out
        // of a covered cell goes back like one that makes no line. Covers break as ever.
        accept = false;
    } else if ((t1 == JewelKinds::STAR || t2 == JewelKinds::STAR) &&
               (IsCombining(w1) || IsCombining(w2))) {
        accept = false;  // the star never meets a magic, bomb or lightning jewel
    } else {
        accept = list1.size() > 2 || list2.size() > 2 || t1 == JewelKinds::MAGIC ||
                 t2 == JewelKinds::MAGIC ||
                 (w1 > 0 && w2 > 0 && w1 != Power::TIME && w2 != Power::TIME);
    }
    if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
    if (accept) {
        // Each picture slides to the other's cell, not to where the other is drawn: a jewel
        // still sliding from an earlier swap would leave its partner stranded between cells.
        Ulti::MoveTo(obj1, p2, 0.2f);
        Ulti::MoveTo(obj2, p1, 0.2f);
        SwapJewelPosition(obj1, obj2);
        JewelProcess(list1, list2, obj1, obj2);
    } else {
        j1->SetBackAnimation(obj2);
        j2->SetBackAnimation(obj1);
    }
}

void GameController::JewelProcess(const JewelList& list1, const JewelList& list2, GameObject* obj1,
                                  GameObject* obj2) {
    JewelObj* j1 = obj1->Get<JewelObj>();
    JewelObj* j2 = obj2->Get<JewelObj>();
    const int p1 = j1->jewel.JewelPower, p2 = j2->jewel.JewelPower;
    if (!(p1 < 1 || p2 < 1 || p1 == Power::TIME || p2 == Power::TIME)) {
        PairProcess(j1, j2, obj1, obj2);
        return;
    }
    if (list1.size() > 2) {
        ListProcess(list1, obj2, obj1, j1->jewel.JewelType);
    } else if (j1->jewel.JewelType == JewelKinds::MAGIC) {
        j2->Destroy();
        StartSequence(DestroyType(j2->jewel.JewelType, obj2->WorldPosition()));
        j1->Destroy();
    }
    if (list2.size() > 2) {
        ListProcess(list2, obj1, obj2, j2->jewel.JewelType);
    } else if (j2->jewel.JewelType == JewelKinds::MAGIC) {
        j1->Destroy();
        StartSequence(DestroyType(j1->jewel.JewelType, obj1->WorldPosition()));
        j2->Destroy();
    }
}

void GameController::JewelProcess(const JewelList& list1, GameObject* obj1) {
    if (list1.size() <= 2 || !obj1) return;
    JewelObj* j = obj1->Get<JewelObj>();
    if (!j) return;
    ListProcess(list1, obj1, nullptr, j->jewel.JewelType);
}

bool GameController::ListProcess(const JewelList& list, GameObject* obj, GameObject* obj1,
                                 int type) {
    GameObject* anchor = obj1 ? obj1 : obj;
    JewelObj* a = anchor ? anchor->Get<JewelObj>() : nullptr;
    if (!a) return true;
    const Vec2 pos = a->jewel.JewelPosition;
    const size_t n = list.size();
    EffectSpawner* fx = EffectSpawner::effect;
    if (n < 3) return true;
    if (n == 3) {
        DestroyJewel(list);
        if (fx) fx->ComBoInc();
        dropjewel();
        return false;
    }
    const std::string shape = CheckListShape(list);
    if (n == 4) {
        ReGroup(list, type, shape == "row" ? Power::ROW_LIGHTING : Power::COLLUMN_LIGHTING, pos);
        DestroyRandom();
    } else if (shape == "boom") {
        ReGroup(list, type, Power::BOOM, pos);
        DestroyRandom();
    } else if (shape == "magic") {
        ReGroup(list, JewelKinds::MAGIC, Power::MAGIC, pos);  // the magic jewel has no colour
        DestroyRandom();
        DestroyRandom();
    } else {
        return true;
    }
    if (fx) fx->ComBoInc();
    dropjewel();
    return true;
}

std::string GameController::CheckListShape(const JewelList& pList) {
    const size_t n = pList.size();
    if (n == 4)
        return pList[0]->jewel.JewelPosition.x == pList[1]->jewel.JewelPosition.x ? "collum"
                                                                                  : "row";
    if (n == 5) {
        const Vec2 m0 = pList[0]->jewel.JewelPosition, m1 = pList[1]->jewel.JewelPosition;
        bool bent = false;
        for (JewelObj* m : pList) {
            const Vec2 p = m->jewel.JewelPosition;
            if (m0.x != m1.x ? p.y != m0.y : p.x != m0.x) bent = true;
        }
        return bent ? "boom" : "magic";
    }
    return n >= 6 ? "magic" : "null";
}

void GameController::DestroyJewel(const JewelList& list) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (JewelObj* j : list)
        if (j) j->Destroy();
}

void GameController::ReGroup(const JewelList& list, int type, int power, Vec2 pos) {
    if (SoundController::Sound) SoundController::Sound->JewelCrash();
    if (EffectSpawner::effect) EffectSpawner::effect->glass();
    for (JewelObj* j : list)
        if (j) j->ReGroup(pos);
    StartSequence(SpawnJewelPower(type, power, pos));
}

namespace {
// Holds a cell for the special being made there for as long as the making runs, however it
// ends (placed, or its sequence stopped with the scene).
class SpecialDueCell {
  public:
    SpecialDueCell(JewelSpawner* sp, Vec2 pos) : sp_(sp), x_(int(pos.x)), y_(int(pos.y)) {
        if (sp_ && BoardGrid<int>::Inside(x_, y_)) sp_->SpecialDue(x_, y_) += 1;
    }
    ~SpecialDueCell() { Release(); }
    SpecialDueCell(const SpecialDueCell&) = delete;
    SpecialDueCell& operator=(const SpecialDueCell&) = delete;
    void Release() {
        if (sp_ && BoardGrid<int>::Inside(x_, y_)) sp_->SpecialDue(x_, y_) -= 1;
        sp_.reset();
    }

  private:
    Handle<JewelSpawner> sp_;
    int x_, y_;
};
}  // namespace

Seq GameController::SpawnJewelPower(int type, int power, Vec2 pos) {
    // The regrouped jewels' removal restarts the refill countdown before the special is due,
    // so the special stands in its cell before any refill can fill it; the cell is held
    // meanwhile, so no frame rate or order of updates within a frame can put a jewel there.
    SpecialDueCell due(JewelSpawner::spawn, pos);
    co_await Wait(0.4f);
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) co_return;
    Handle<GameObject> made(sp->SpawnJewelPower(type, power, Vec3(pos.x, pos.y, 0)));
    due.Release();
    // Cells still empty under the special (its own line's, or left by a refill that ran
    // while the cell was held) are filled by a refill, which the special falls with.
    const int x = int(pos.x);
    const GribManager* gm = GribManager::cell;
    for (int y = int(pos.y) - 1; y >= 0 && made && gm; --y) {
        if (gm->Map(x, y) < 1) continue;
        const CellObj* c = gm->GribCellObj(x, y).get();
        if (c && c->cell.CellEffect == CellEffects::LOCK) break;
        if (!sp->At(x, y)) {
            dropjewel();
            break;
        }
    }
    co_await Wait(0.2f);
    if (!made) co_return;
    if (auto* touch = made->Get<BoxCollider2D>()) touch->enabled = true;
}

void GameController::AddBonusPower() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    for (int attempt = 0; attempt < 62; ++attempt) {
        const int x = Random::Range(0, 7), y = Random::Range(0, 9);
        JewelObj* j = sp->At(x, y);
        const CellObj* c = gm->GribCellObj(x, y).get();
        if (!j || j->jewel.JewelType == JewelKinds::MAGIC || j->jewel.JewelPower != 0) continue;
        if (!c || c->cell.CellEffect != 0) continue;
        const int power = Random::Range(2, 4);
        j->jewel.JewelPower = power;
        const int index = j->jewel.JewelType * 2 + (power == Power::ROW_LIGHTING ? 0 : 1);
        if (j->render && index < int(sp->JewelSpriteArrow.size()))
            j->render->picture = sp->JewelSpriteArrow[index];
        if (EffectSpawner::effect) EffectSpawner::effect->SpecialJewelEffect(j->Picture(), false);
        return;
    }
}

void GameController::dropjewel() {
    if (!drop) return;
    drop->DELAY = DROP_DELAY;
    drop->enabled = true;
    if (drop->scriptNoMoreMoveC) {
        drop->scriptNoMoreMoveC->DELAY = 0.7f;
        drop->scriptNoMoreMoveC->enabled = true;
    }
}

Vec3 GameController::MaskWorldPosition(int x, int y) const {
    if (GribManager* gm = GribManager::cell)
        if (BoardGrid<int>::Inside(x, y))
            if (GameObject* m = gm->arrObjMaskCell(x, y).get()) return m->WorldPosition();
    if (JewelSpawner* sp = JewelSpawner::spawn; sp && sp->JewelParent)
        return sp->JewelParent->WorldPosition() + Vec3(float(x), float(y), 0);
    return Vec3(float(x), float(y), 0);
}

}  // namespace velmora
