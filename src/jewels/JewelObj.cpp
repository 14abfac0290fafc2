/*
 * Runs one jewel on the board, from finding its lines to leaving its cell, falling and animating.
 * RuleChecker gathers the row and column through this jewel with Scan and passes the largest
 * crossing shape to JewelPlay, which is reached, like the spawner's grid, through a static pointer
 * that may be null. Destroy and ReGroup set exit_ first, and that mark both stops a second removal
 * and tells OnDestroy the jewel was not lost. Either way the grid slot is freed before the power,
 * the score and the object's end. getNewPosition moves the grid entry at once; the picture
 * follows.
 */
#include "jewels/JewelObj.h"

#include <cmath>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/MatchEffects.h"
#include "jewels/JewelPlay.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "jewels/Ulti.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"

namespace velmora {

void JewelObj::Awake() {
    if (!render)
        if (GameObject* p = Picture()) render = p->Get<Sprite>();
}

GameObject* JewelObj::Picture() const {
    return gameObject().Child(0);
}
BoxCollider2D* JewelObj::TouchArea() const {
    return gameObject().Get<BoxCollider2D>();
}
Animator* JewelObj::PictureAnimator() const {
    GameObject* p = Picture();
    return p ? p->Get<Animator>() : nullptr;
}

Animator* JewelObj::EnsurePictureAnimator() {
    GameObject* p = Picture();
    if (!p) return nullptr;
    if (Animator* a = p->Get<Animator>()) return a;
    return &p->AddComponent<Animator>();
}

void JewelObj::OnDestroy() {
    if (exit_ != JewelExit::None) return;
    // The whole board going with its scene loses nothing.
    if (const GameObject* parent = gameObject().parent(); !parent || parent->IsDestroying()) return;
    // Reached only with exit_ still None while the board stays up, so a way out that forgets
    // MarkLeaving or MarkCollected shows up in this count.
    lostJewels += 1;
    lastLost = "colour " + std::to_string(jewel.JewelType) + " power " +
               std::to_string(jewel.JewelPower) + " at (" + std::to_string(X()) + "," +
               std::to_string(Y()) + ")";
    Log::Line("Jewel lost without its removal: " + lastLost);
}

// --- line scans ----------------------------------------------------------------------------

void JewelObj::Scan(Vec2 Pos, int type, int dx, int dy, JewelList& out) const {
    const JewelSpawner* sp = JewelSpawner::spawn;
    const GribManager* gm = GribManager::cell;
    if (!sp) return;
    int x = int(Pos.x) + dx, y = int(Pos.y) + dy;
    // Testing the jewel of (3,4) at (4,4), the left scan starts at x = 3, meets ownX and returns
    // nothing, though this jewel still stands there in the matching colour.
    const int ownX = X(), ownY = Y();
    while (BoardGrid<int>::Inside(x, y)) {
        // The scans stop at this jewel's own cell: during a swap test that cell will hold
        // the other jewel, so a line must never run through it.
        if (dx != 0 && x == ownX) break;
        if (dy != 0 && y == ownY) break;
        JewelObj* j = sp->JewelGribScript(x, y).get();
        if (!j || j->jewel.JewelType != type) break;
        if (gm) {
            const CellObj* c = gm->GribCellObj(x, y).get();
            if (c && c->cell.CellEffect != 0) break;  // a covered jewel never joins a line
        }
        out.push_back(j);
        x += dx;
        y += dy;
    }
}

JewelList JewelObj::GetLeft(Vec2 Pos, int type) const {
    JewelList l;
    Scan(Pos, type, -1, 0, l);
    return l;
}
JewelList JewelObj::GetRight(Vec2 Pos, int type) const {
    JewelList l;
    Scan(Pos, type, 1, 0, l);
    return l;
}
JewelList JewelObj::GetTop(Vec2 Pos, int type) const {
    JewelList l;
    Scan(Pos, type, 0, 1, l);
    return l;
}
JewelList JewelObj::GetBot(Vec2 Pos, int type) const {
    JewelList l;
    Scan(Pos, type, 0, -1, l);
    return l;
}

// Needs two matching neighbours besides Pos, which the scans leave out: one left and one right are
// enough, one alone gives an empty list.
JewelList JewelObj::GetRow(Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList L = GetLeft(Pos, type), R = GetRight(Pos, type);
    if (L.size() + R.size() < 2) return {};
    return Ulti::ListPlus(L, R, bonus);
}

JewelList JewelObj::GetCollumn(Vec2 Pos, int type, JewelObj* bonus) const {
    JewelList T = GetTop(Pos, type), B = GetBot(Pos, type);
    if (T.size() + B.size() < 2) return {};
    return Ulti::ListPlus(T, B, bonus);
}

// Each line is judged alone, so one neighbour to the left and one above make no shape. This jewel
// is handed in once, in the outer merge, since it belongs to both lines of a cross.
JewelList JewelObj::getList() {
    Vec2 P = jewel.JewelPosition;
    int t = jewel.JewelType;
    return Ulti::ListPlus(GetRow(P, t, nullptr), GetCollumn(P, t, nullptr), this);
}

int JewelObj::getListcount() {
    return int(getList().size());
}

void JewelObj::RuleChecker() {
    if (jewel.JewelType == JewelKinds::STAR) {
        if (JewelPlay::current) JewelPlay::current->WinChecker();
        return;
    }
    JewelList list = getList();
    if (list.size() >= 3) {
        listProcess(list);
        // Set once the list has been handed over; from then on listProcess takes this jewel at the
        // size of the list it is in instead of scanning again.
        Checked = true;
    }
}

void JewelObj::listProcess(const JewelList& list) {
    // The member that sees the biggest shape anchors it, so an L or T that this jewel only
    // touches with one arm is resolved whole.
    JewelObj* best = nullptr;
    int bestSize = -1;
    // Take a row (0,0) to (2,0) meeting a column (2,0) to (2,2): from (0,0) the list has 3 jewels,
    // from the corner 2 + 2 neighbours and itself, 5, so the corner becomes the anchor. Equal
    // sizes keep the earlier member.
    for (JewelObj* m : list) {
        int size = m->Checked ? int(list.size()) : m->getListcount();
        if (size > bestSize) {
            bestSize = size;
            best = m;
        }
    }
    // The anchor's list is gathered anew, as the one passed in may hold a single arm; the second
    // argument stays the jewel that asked, not the anchor.
    if (best && JewelPlay::current)
        JewelPlay::current->JewelProcess(best->getList(), &gameObject());
}

// --- removal -------------------------------------------------------------------------------

void JewelObj::RemoveFromList(int x, int y) {
    // The slot is cleared only while it still holds this jewel, so another that has since taken
    // the cell keeps its entry.
    if (JewelSpawner* sp = JewelSpawner::spawn)
        if (BoardGrid<int>::Inside(x, y) && sp->JewelGribScript(x, y).get() == this)
            sp->Unregister(x, y);
    if (BoxCollider2D* c = TouchArea()) c->enabled = false;
}

void JewelObj::Destroy() {
    // A jewel leaves the board once, however many effects reach it in the same moment.
    if (IsRemoved()) return;
    // Marked before anything else runs, so an effect that reaches this jewel again during the 0.2
    // s wait finds IsRemoved true.
    exit_ = JewelExit::Removal;
    RemoveFromList(X(), Y());
    StartSequence(_Destroy());
}

// Marks the jewel at once but leaves its slot to the sequence, which has to start _Destroy
// directly: Destroy would return at the mark.
void JewelObj::ReGroup(Vec2 pos) {
    if (IsRemoved()) return;
    exit_ = JewelExit::Removal;
    StartSequence(_ReGroup(pos));
}

// The slot is already free here, but JewelPosition is untouched, so X() and Y() still name the
// cell the jewel left, even after a ReGroup has slid the picture elsewhere.
Seq JewelObj::_Destroy() {
    if (GribManager* gm = GribManager::cell)
        if (BoardGrid<int>::Inside(X(), Y()))
            if (CellObj* c = gm->GribCellObj(X(), Y()).get()) c->CelltypeProcess();
    if (JewelPlay::current) JewelPlay::current->CellRemoveEffect(X(), Y());
    co_await Wait(DELAY);

    if (jewel.JewelPower >= 1) PowerProcess(jewel.JewelPower);
    if (JewelPlay* gc = JewelPlay::current; gc && gc->drop) {
        // Restart both countdowns without switching them on: a chain of removals pushes
        // the refill back until the last of them.
        gc->drop->DELAY = JewelPlay::DROP_DELAY;
        if (gc->drop->scriptNoMoreMoveC) gc->drop->scriptNoMoreMoveC->DELAY = 0.7f;
    }
    JewelCrash();
    co_await EndOfFrame();

    if (MatchEffects* fx = MatchEffects::current) {
        Vec3 wp = gameObject().WorldPosition();
        fx->ScoreInc(wp);
        fx->ShowParticleStar(wp);
    }
    co_await EndOfFrame();

    if (MatchEffects* fx = MatchEffects::current) fx->ContinueCombo();
    co_await EndOfFrame();

    if (Supporter::sp) Supporter::sp->SP_DELAY = 5.0f;
    // The velmora:: prefix is needed: a bare Destroy would find this class's own member, which
    // takes no argument.
    velmora::Destroy(&gameObject());
    StopAllSequences();
}

Seq JewelObj::_ReGroup(Vec2 pos) {
    RemoveFromList(X(), Y());
    co_await Wait(0.185f);
    // The slide lasts as long as DELAY, 0.2 s, so about 0.385 s after the start the picture is at
    // pos and the power fires. Changing one time without the other pulls them apart.
    Ulti::MoveTo(&gameObject(), pos, 0.2f);
    // The removal runs beside the slide: its power fires as the slide ends.
    StartSequence(_Destroy());
}

// The board is hit from the logical cell, while the effects start where the picture is. Without
// MatchEffects the power still works; without a JewelPlay nothing happens.
void JewelObj::PowerProcess(int power) {
    JewelPlay* gc = JewelPlay::current;
    MatchEffects* fx = MatchEffects::current;
    if (!gc) return;
    const int x = X(), y = Y();
    const Vec3 wp = gameObject().WorldPosition();
    switch (power) {
        case Power::BOOM:
            gc->PBoom(x, y);
            if (fx) fx->boom(wp);
            break;
        case Power::ROW_LIGHTING:
            if (fx) fx->FireArrow(wp.xy(), false);
            gc->PDestroyRow(x, y);
            break;
        case Power::COLLUMN_LIGHTING:
            if (fx) fx->FireArrow(wp.xy(), true);
            gc->PDestroyCollumn(x, y);
            break;
        case Power::TIME:
            if (fx) fx->clockMove(wp);
            gc->PBonusTime();
            break;
        case Power::MAGIC:
            // Colour 6 of classic mode is never drawn here.
            gc->PDestroyType(Random::Range(0, 6), wp);
            break;
        default:
            break;
    }
}

void JewelObj::JewelCrash() {
    MatchEffects* fx = MatchEffects::current;
    if (!fx) return;
    Vec3 wp = gameObject().WorldPosition();
    Vec3 at(wp.x, wp.y, -0.2f);
    auto burst = [&](const Template& tpl) {
        if (!tpl) return;
        GameObject* o = Instantiate(tpl, fx->JewelCrashParent, Vec3());
        if (!o) return;
        o->SetWorldPosition(at);
        velmora::Destroy(o, 1.0f);
    };
    burst(fx->prefExpEffCirle);
    int t = jewel.JewelType;
    // Colours 0 to 5 add their own burst to the circle; colour 6, the magic jewel, the star and
    // powered jewels get the circle alone.
    if (jewel.JewelPower == 0 && t >= 0 && t <= 5 && t < int(fx->arrPrefExpEffCrash.size()))
        burst(fx->arrPrefExpEffCrash[t]);
}

// --- gravity -------------------------------------------------------------------------------

void JewelObj::getNewPosition() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    const int x = X(), y0 = Y();
    int target = y0;
    // Occupied cells do not end the search: from y = 5 with 4 and 3 free and 2 to 0 held, the
    // target ends at 3, but a gap under a held cell would be taken too. The column's lower jewels
    // therefore have to settle first.
    for (int y = y0 - 1; y >= 0; --y) {
        if (gm->Map(x, y) < 1) continue;  // jewels fall through holes in the board shape
        const CellObj* c = gm->GribCellObj(x, y).get();
        if (c && c->cell.CellEffect == CellEffects::LOCK) break;
        if (!sp->JewelGribScript(x, y)) target = y;
    }
    // Unregister comes first because target may equal y0, and the other order would wipe the entry
    // just made.
    sp->Unregister(x, y0);
    jewel.JewelPosition = Vec2(float(x), float(target));
    sp->Register(x, target, this);
    if (target != y0) StartFall(jewel.JewelPosition);
}

void JewelObj::StartFall(Vec2 NewPos) {
    if (JewelPlay* gc = JewelPlay::current) gc->DropSelection(&gameObject());
    StopSequence(fall);
    fall = StartSequence(
        Ulti::IEDrop(Handle<GameObject>(&gameObject()), NewPos, JewelPlay::DROP_SPEED));
}

// --- animations ----------------------------------------------------------------------------

void JewelObj::PlayClip(const std::string& name) {
    Animator* a = EnsurePictureAnimator();
    if (!a) return;
    // Every clip moves the picture about its rest on the cell. One cut short by the next (a
    // move-back by the landing bounce, the hint's wiggle by a swap) would otherwise leave the
    // picture shifted or tilted for good.
    if (GameObject* p = Picture()) {
        p->transform.localPosition.x = 0;
        p->transform.localPosition.y = 0;
        p->transform.localRotation = 0;
    }
    a->enabled = true;
    // A clip is fetched from the shared set the first time this jewel needs it; a name found in
    // neither place leaves the picture at rest.
    if (!a->HasClip(name) && clips) {
        for (auto& c : clips->clips)
            if (c && c->name == name) a->AddClip(c);
    }
    if (a->HasClip(name)) a->Play(name);
}

void JewelObj::Bounce() {
    JewelPlay* gc = JewelPlay::current;
    if (!gc || gc->GameState != PLAYING) return;
    if (Supporter::sp && Supporter::sp->isNomove) return;
    PlayClip("bounce");
}

void JewelObj::SetBackAnimation(GameObject* Obj) {
    if (Supporter::sp && Supporter::sp->isNomove) return;
    if (!Obj) return;
    JewelObj* other = Obj->Get<JewelObj>();
    if (!other) return;
    Vec2 p = other->jewel.JewelPosition, q = jewel.JewelPosition;
    // With this jewel at (3,2) and the other at (4,2) the clip is MoveBack_Right, towards the
    // other. Unequal columns count as sideways whatever the rows.
    if (p.x == q.x)
        PlayClip(p.y > q.y ? "MoveBack_Up" : "MoveBack_Down");
    else
        PlayClip(p.x > q.x ? "MoveBack_Right" : "MoveBack_Left");
}

void JewelObj::JewelEnable() {
    PlayClip("Enable");
}
void JewelObj::JewelDisable() {
    PlayClip("Disable");
}
void JewelObj::JewelSuggesttion() {
    PlayClip("New_Suggesttion");
}

void JewelObj::JewelStopSuggesttion() {
    // The arrows go even when another clip has already taken the wiggle's place.
    for (auto& arrow : m_arrObjArrow)
        if (arrow) arrow->SetActive(false);
    Animator* a = PictureAnimator();
    if (!a || !a->IsPlaying("New_Suggesttion")) return;
    a->Stop();
    a->enabled = false;
    if (GameObject* p = Picture()) p->transform.localRotation = 0;
}

void JewelObj::ShowHintArrow(Vec2 towards) {
    const Vec2 d = towards - jewel.JewelPosition;
    if (hintArrowPicture < 0 || (d.x == 0 && d.y == 0)) return;
    GameObject* arrow = m_arrObjArrow.empty() ? nullptr : m_arrObjArrow.front().get();
    if (!arrow) {
        arrow = GameObject::Create("HintArrow", &gameObject());
        Sprite& s = arrow->AddComponent<Sprite>();
        s.picture = hintArrowPicture;
        s.sortingOrder = hintArrowOrder;
        s.size = Vec2(0.62f, 0.62f);
        s.mask = MaskInteraction::VisibleInsideMask;
        Animator& a = arrow->AddComponent<Animator>();
        if (clips)
            for (auto& c : clips->clips)
                if (c && c->name == "HintArrow") a.AddClip(c);
        m_arrObjArrow.assign(1, Handle<GameObject>(arrow));
    }
    // On this jewel's side of the edge the two share, so the pair's arrows point at each
    // other across it: these two, this way.
    arrow->transform.localPosition = Vec3(0.32f * d.x, 0.32f * d.y, -0.4f);
    // For a neighbour above, d = (0,1) gives an offset of 0.32 upwards and a turn of 90 degrees
    // from the right-pointing picture.
    arrow->transform.localRotation = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    arrow->transform.localScale = Vec3(1, 1, 1);
    arrow->SetActive(true);
    if (Animator* a = arrow->Get<Animator>(); a && a->HasClip("HintArrow")) {
        a->enabled = true;
        a->Play("HintArrow");
    }
}

}  // namespace velmora
