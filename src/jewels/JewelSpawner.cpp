/*
 * Makes the jewels and keeps them in two parallel grids, one of objects and one of their JewelObj,
 * which Register and Unregister change together. JewelMapCreate lays the first board and redoes it
 * until Supporter accepts it or the tries run out; Respawn reshuffles during play and spares the
 * specials and the star. Both leave new pictures shrunk to nothing until EnableAllJewel plays
 * their clip. JewelInstantiate, SpawnJewelPower and SpawnStar add single jewels. A jewel taken off
 * here is marked with MarkLeaving before its object is destroyed, or it would count as lost.
 */
#include "jewels/JewelSpawner.h"

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "board/MatchEffects.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "jewels/PauseProtocol.h"
#include "jewels/Supporter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"
#include "progress/LevelChoice.h"

namespace velmora {

void JewelSpawner::Awake() {
    spawn = this;
    BoardJewels::current = this;
}

void JewelSpawner::OnDestroy() {
    // Cleared only while still this spawner's, so one that woke later in its place stays
    // reachable.
    if (spawn == this) spawn = nullptr;
    if (BoardJewels::current == this) BoardJewels::current = nullptr;
}

int JewelSpawner::ColourCount() {
    return LevelChoice::MODE == 1 ? 6 : 7;
}

// Gives the row of the highest lock, from which the fills start: with a lock at y = 3, rows 3 and
// up are filled and 0 to 2 are passed over. No lock gives 0, the whole column.
int JewelSpawner::TopmostLock(int x) {
    const GribManager* gm = GribManager::cell;
    if (!gm) return 0;
    for (int y = BoardGrid<int>::H - 1; y >= 0; --y) {
        const CellObj* c = gm->GribCellObj(x, y).get();
        if (c && c->cell.CellEffect == CellEffects::LOCK) return y;
    }
    return 0;
}

// Both grids change in one step, and a null j clears the slot in both. An earlier occupant is
// overwritten without being destroyed, so the caller must have dealt with it.
void JewelSpawner::Register(int x, int y, JewelObj* j) {
    JewelGribScript(x, y) = j;
    JewelGrib(x, y) = j ? &j->gameObject() : nullptr;
}

void JewelSpawner::Unregister(int x, int y) {
    JewelGribScript(x, y).reset();
    JewelGrib(x, y).reset();
}

JewelObj* JewelSpawner::At(int x, int y) const {
    return BoardGrid<int>::Inside(x, y) ? JewelGribScript(x, y).get() : nullptr;
}

void JewelSpawner::RuleCheckerAt(int x, int y) {
    if (JewelObj* j = At(x, y)) j->RuleChecker();
}

bool JewelSpawner::IsSpecialDue(int x, int y) const {
    return BoardGrid<int>::Inside(x, y) && SpecialDue(x, y) > 0;
}

bool JewelSpawner::AnySpecialDue() const {
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y)
            if (SpecialDue(x, y) > 0) return true;
    return false;
}

// Unlike TopmostLock it also stops at a cell where a special is due, and answers -1 when nothing
// blocks, as 0 would mean a block in the bottom row.
int JewelSpawner::TopmostBlock(int x) const {
    const GribManager* gm = GribManager::cell;
    for (int y = BoardGrid<int>::H - 1; y >= 0; --y) {
        if (SpecialDue(x, y) > 0) return y;
        const CellObj* c = gm ? gm->GribCellObj(x, y).get() : nullptr;
        if (c && c->cell.CellEffect == CellEffects::LOCK) return y;
    }
    return -1;
}

JewelObj* JewelSpawner::MakeJewel(const Template& tpl, int x, int y) {
    GameObject* o = Instantiate(tpl, JewelParent, Vec3(float(x), float(y), 0));
    return o ? o->Get<JewelObj>() : nullptr;
}

// --- the first fill ------------------------------------------------------------------------

void JewelSpawner::JewelMapCreate(const BoardGrid<int>& Map) {
    JewelGrib.Clear();
    JewelGribScript.Clear();
    // Columns from the left, each from the bottom up: the two left and two lower neighbours
    // of a cell are known when its colour is drawn.
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = TopmostLock(x); y < BoardGrid<int>::H; ++y)
            if (Map(x, y) >= 1) RJewelInstantiate(x, y);
    Supporter* sp = Supporter::sp;
    // Despite its name, isNoMoreMove() returning true is what accepts a board, here and in
    // Respawn.
    while (sp && !sp->isNoMoreMove()) {
        GribManager::iCountReCreate += 1;
        // Each rejected board goes one call deeper. Once the count passes 30 the innermost call
        // breaks, and the outer ones, still seeing a rejected board, raise the count again and
        // break too.
        if (GribManager::iCountReCreate > 30) break;  // the construction's fallback decides
        // Takes the objects off before the next call clears the grids; clearing alone would leave
        // them standing under JewelParent with no entry.
        RemakeGrib();
        JewelMapCreate(Map);
    }
}

GameObject* JewelSpawner::RJewelInstantiate(int x, int y) {
    JewelObj* j = MakeJewel(JewelObject, x, y);
    if (!j) return nullptr;
    if (GameObject* pic = j->Picture())
        pic->transform.localScale = Vec3(0, 0, 1);  // until "Enable"
    Register(x, y, j);
    int c = randomjewel(x, y);
    if (j->render && c < int(JewelSprite.size())) j->render->picture = JewelSprite[c];
    j->jewel.JewelPosition = Vec2(float(x), float(y));
    j->jewel.JewelType = c;
    return &j->gameObject();
}

// Rejects a colour that would finish three in a line with the two cells to the left or the two
// below. With 3, 3 on the left and 5, 5 below, four of the six arcade colours remain.
int JewelSpawner::randomjewel(int x, int y) {
    auto same = [&](int ax, int ay, int c) {
        JewelObj* j = At(ax, ay);
        return j && j->jewel.JewelType == c;
    };
    int c = 0;
    for (int draw = 0; draw < 101; ++draw) {
        c = Random::Range(0, ColourCount());
        if (x >= 2 && same(x - 1, y, c) && same(x - 2, y, c)) continue;
        if (y >= 2 && same(x, y - 1, c) && same(x, y - 2, c)) continue;
        return c;
    }
    return c;  // no free colour: such a line waits for a move or a landing to check it
}

void JewelSpawner::RemakeGrib() {
    const JewelObj* star = JewelPlay::current ? JewelPlay::current->JewelStar.get() : nullptr;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            JewelObj* j = JewelGribScript(x, y).get();
            if (!j || j == star || j->jewel.JewelPower != 0) continue;
            // The mark must come before Destroy, since OnDestroy counts an unmarked jewel as lost.
            // The slot is then emptied at once, so the refill finds it free.
            j->MarkLeaving(JewelExit::Reshuffle);
            velmora::Destroy(&j->gameObject());
            Unregister(x, y);
        }
}

// Plain jewels play the clip that brings their picture up; specials are only collected, for the
// line check at the end of Respawn.
void JewelSpawner::EnableAllJewel() {
    listSpecialJewel.clear();
    const JewelObj* star = JewelPlay::current ? JewelPlay::current->JewelStar.get() : nullptr;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            JewelObj* j = JewelGribScript(x, y).get();
            if (!j || j == star) continue;
            if (j->jewel.JewelPower == 0)
                j->JewelEnable();
            else
                listSpecialJewel.push_back(j);
        }
}

// Remakes and fills until the board is accepted, with no upper limit on rounds; the shortest run
// takes 0.1 + 0.4 = 0.5 s. The flag drops calls made meanwhile, including those from the line
// checks at its end.
Seq JewelSpawner::Respawn() {
    if (m_bIsRespawning) co_return;
    m_bIsRespawning = true;
    const GribManager* gm = GribManager::cell;
    for (;;) {
        RemakeGrib();
        // A cell where a special is due stays empty, because SpawnJewelPower refuses a cell that
        // is held.
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            for (int y = TopmostLock(x); y < BoardGrid<int>::H; ++y)
                if (gm && gm->Map(x, y) >= 1 && !JewelGribScript(x, y) && !IsSpecialDue(x, y))
                    RJewelInstantiate(x, y);
        co_await Wait(0.1f);
        if (!Supporter::sp || Supporter::sp->isNoMoreMove()) break;
    }
    EnableAllJewel();
    co_await Wait(0.4f);
    PauseProtocol::Release(this);
    if (LevelFlow* t = LevelFlow::current) {
        if (t->NoSelect) t->NoSelect->SetActive(false);
        if (t->Nomove) t->Nomove->SetActive(false);
    }
    // A new plain jewel may complete a line with a special to its right or above it, which
    // the colour draw does not look at.
    auto specials = listSpecialJewel;
    // An earlier check in this loop may have set off a special further on, so each one is tested
    // before use.
    for (auto& h : specials)
        if (h) h->RuleChecker();
    m_bIsRespawning = false;
}

// --- new jewels during play ----------------------------------------------------------------

GameObject* JewelSpawner::JewelInstantiate(int x, int y) {
    if (!JewelObject) return nullptr;
    GameObject* o = nullptr;
    {
        Engine::AwakeBatch batch;
        o = JewelObject(JewelParent);
        if (!o) return nullptr;
        Vec3& lp = o->transform.localPosition;
        // The cell is added to the template's own offset, while its depth is replaced by 0.
        lp = Vec3(lp.x + float(x), lp.y + float(y), 0);
    }
    JewelObj* j = o->Get<JewelObj>();
    if (!j) return o;
    Register(x, y, j);
    // Unlike randomjewel this draw bars no colour, so a new jewel may complete a line as it
    // arrives.
    int c = Random::Range(0, ColourCount());
    if (j->render && c < int(JewelSprite.size())) j->render->picture = JewelSprite[c];
    j->jewel.JewelPosition = Vec2(float(x), float(y));
    j->jewel.JewelType = c;
    return o;
}

// The cell is pos cut to whole numbers. A null result means no special was made: the cell is off
// the board or held, or the template gave no jewel.
GameObject* JewelSpawner::SpawnJewelPower(int type, int power, Vec3 pos) {
    const int x = int(pos.x), y = int(pos.y);
    if (!BoardGrid<int>::Inside(x, y)) return nullptr;
    if (At(x, y)) {
        // A jewel leaves the board only through its removal: a special whose cell was taken
        // is not made, rather than swallowing what stands there.
        Log::Line("Special not made at (" + std::to_string(x) + "," + std::to_string(y) +
                  "): the cell holds a jewel");
        return nullptr;
    }
    JewelObj* j = MakeJewel(type == JewelKinds::MAGIC ? JewelColor : JewelObject, x, y);
    if (!j) return nullptr;
    GameObject* o = &j->gameObject();
    o->transform.localPosition = Vec3(float(x), float(y), pos.z);
    if (GameObject* pic = j->Picture()) pic->SetActive(true);
    Register(x, y, j);
    // The magic jewel keeps the picture of its own template, JewelColor.
    if (type != JewelKinds::MAGIC && j->render) {
        auto pick = [](const std::vector<int>& list, int i) {
            return i >= 0 && i < int(list.size()) ? list[i] : -1;
        };
        switch (power) {
            case Power::BOOM:
                j->render->picture = pick(JewelSpriteBoom, type);
                break;
            case Power::ROW_LIGHTING:
                // The arrow list holds two pictures per colour, row first: colour 3 takes entry 6
                // for a row and 7 for a column.
                j->render->picture = pick(JewelSpriteArrow, 2 * type);
                break;
            case Power::COLLUMN_LIGHTING:
                j->render->picture = pick(JewelSpriteArrow, 2 * type + 1);
                break;
            default:
                j->render->picture = pick(JewelSprite, type);
                break;
        }
    }
    if (type == JewelKinds::MAGIC || power == Power::BOOM || power == Power::ROW_LIGHTING ||
        power == Power::COLLUMN_LIGHTING)
        if (MatchEffects::current) MatchEffects::current->SpecialJewelEffect(j->Picture(), true);
    j->jewel.JewelPosition = Vec2(float(x), float(y));
    j->jewel.JewelType = type;
    j->jewel.JewelPower = power;
    if (BoxCollider2D* c = j->TouchArea()) c->enabled = false;
    return o;
}

void JewelSpawner::SpawnStar(Vec2 pos) {
    const int x = int(pos.x), y = int(pos.y);
    if (!BoardGrid<int>::Inside(x, y)) return;
    if (JewelObj* replaced = At(x, y)) {
        replaced->MarkLeaving(JewelExit::StarEntry);  // not scored: the star takes its place
        velmora::Destroy(&replaced->gameObject());
    }
    GameObject* o = Instantiate(Star, JewelParent, Vec3(pos.x, pos.y, 0));
    if (!o) return;
    o->name = "JewelStar";
    if (GameObject* first = o->Child(0)) first->SetActive(false);
    JewelObj* j = o->Get<JewelObj>();
    if (!j) return;
    j->jewel.JewelPosition = pos;
    Register(x, y, j);
    if (JewelPlay::current) JewelPlay::current->JewelStar = j;
    if (StarEffect) {
        StarEffect->SetActive(true);
        if (auto* a = StarEffect->Get<Animator>(); a && a->HasClip("StarEffect")) {
            a->enabled = true;
            a->Play("StarEffect");
        }
    }
    StartSequence(IECallCheckWin());
}

Seq JewelSpawner::IECallCheckWin() {
    // JewelPlay is looked up after the 2 s, not before, since it may have gone meanwhile.
    co_await Wait(2.0f);
    if (JewelPlay::current) JewelPlay::current->WinChecker();
}

// --- queries -------------------------------------------------------------------------------

std::vector<JewelObj*> JewelSpawner::GetListSpecialJewels() const {
    std::vector<JewelObj*> list;
    const JewelObj* star = JewelPlay::current ? JewelPlay::current->JewelStar.get() : nullptr;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            JewelObj* j = JewelGribScript(x, y).get();
            if (!j || j == star || j->jewel.JewelType == JewelKinds::STAR) continue;
            // Time jewels are left out although they carry a power.
            if (j->jewel.JewelPower > 0 && j->jewel.JewelPower != Power::TIME) list.push_back(j);
        }
    return list;
}

// Goes by the grid slots, not by the jewel's own position, so one whose slot was freed by its
// removal no longer belongs.
bool JewelSpawner::CheckJewelBelongList(const JewelObj* jewelObj) const {
    if (!jewelObj) return false;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y)
            if (JewelGribScript(x, y).get() == jewelObj) return true;
    return false;
}

// Only registered jewels count: one that has left the grid cannot hold this true.
bool JewelSpawner::CheckIsJewelsMoving() const {
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y)
            if (const JewelObj* j = JewelGribScript(x, y).get(); j && j->isMove) return true;
    return false;
}

}  // namespace velmora
