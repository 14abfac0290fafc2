// The missions, the collectible star, the win check and the bonus strike.
#include "audio/SoundController.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/Random.h"
#include "platform/render/Animation.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "play/StarMove.h"

namespace velmora {

namespace {
// Gives null for coordinates off the grid as well as for a position that holds no cell, so callers
// can probe neighbours or scan a whole column without a bounds test of their own.
CellObj* CellAt(int x, int y) {
    GribManager* gm = GribManager::cell;
    return gm && BoardGrid<int>::Inside(x, y) ? gm->GribCellObj(x, y).get() : nullptr;
}
JewelObj* JewelAt(int x, int y) {
    return JewelSpawner::spawn ? JewelSpawner::spawn->At(x, y) : nullptr;
}

// Prefers the cell's own object, then the mask object at the same place. With neither, the grid
// coordinates themselves serve as the world position, so an effect still gets a usable point.
Vec3 CellWorldPosition(int x, int y) {
    if (GribManager* gm = GribManager::cell)
        if (BoardGrid<int>::Inside(x, y)) {
            if (GameObject* c = gm->GribCell(x, y).get()) return c->WorldPosition();
            if (GameObject* m = gm->arrObjMaskCell(x, y).get()) return m->WorldPosition();
        }
    return Vec3(float(x), float(y), 0);
}

void Bolt(int x, int y) {
    if (EffectSpawner::effect) EffectSpawner::effect->Thunder(CellWorldPosition(x, y));
}
}  // namespace

// --- mission counters ----------------------------------------------------------------------

void GameController::EnableShowMission() {
    const int totals[3] = {m_iCellCount_Type1, m_iCellCount_Type2, m_iCellCount_Type3};
    for (int n = 1; n <= 3; ++n) {
        GameObject* icon =
            n <= int(m_arrObjCellMission.size()) ? m_arrObjCellMission[n - 1] : nullptr;
        if (totals[n - 1] > 0) {
            // A value of 0 with no delay writes the opening text, such as "0/12" for a total of
            // 12. A mission whose total is 0 is unused and its icon is hidden instead.
            StartSequence(IEUpdateCellCount(n, 0, 0));
            if (icon) icon->SetActive(true);
        } else if (icon) {
            icon->SetActive(false);
        }
    }
}

void GameController::UpdateCellCount(int iType, int iValue, float fTime) {
    if (iType < 1 || iType > 3 || iValue < 0) return;
    StartSequence(IEUpdateCellCount(iType, iValue, fTime));
}

// Waits first and reads the totals and the icon afterwards, so the text reflects the state at the
// end of the delay. The type is tested again here because EnableShowMission starts this sequence
// directly, and the icon list may hold fewer than three entries.
Seq GameController::IEUpdateCellCount(int iType, int iValue, float fTime) {
    co_await Wait(fTime);
    if (iType < 1 || iType > 3 || iType > int(m_arrObjCellMission.size())) co_return;
    const int totals[3] = {m_iCellCount_Type1, m_iCellCount_Type2, m_iCellCount_Type3};
    const int total = totals[iType - 1];
    GameObject* icon = m_arrObjCellMission[iType - 1];
    if (!icon) co_return;
    UiText* text = icon->GetInChildren<UiText>();
    // With a total of 20, a value of 7 shows "7/20", while 20 or more hides the counter and shows
    // the tick.
    if (iValue < total && text) {
        text->text = std::to_string(iValue) + "/" + std::to_string(total);
    } else {
        if (GameObject* count = icon->Find("TxCount")) count->SetActive(false);
        if (GameObject* ok = icon->Find("ImgOk")) ok->SetActive(true);
    }
}

// Reaches the four side neighbours, not the diagonals or the cell itself. At a corner such as (0,
// 0), two of the four lie off the board and CellAt drops them.
void GameController::CellRemoveEffect(int x, int y) {
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k)
        if (CellObj* c = CellAt(nx[k], ny[k])) c->RemoveEffect();
}

// --- the star ------------------------------------------------------------------------------

void GameController::ShowStar() {
    JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return;
    // The star enters in the topmost row of the board shape, in a random column of it. It
    // takes the place of a plain jewel there (not scored); a special is never swallowed by
    // it and a cell held for a special being made is left alone, while the row has others.
    int row = BoardGrid<int>::H - 1;
    auto rowHasCell = [&](int y) {
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            if (CellAt(x, y)) return true;
        return false;
    };
    while (row >= 0 && !rowHasCell(row)) --row;
    // The search ran past row 0, so the board has no cell at all.
    if (row < 0) return;
    std::vector<int> columns, plain;
    for (int x = 0; x < BoardGrid<int>::W; ++x) {
        if (!CellAt(x, row) || sp->IsSpecialDue(x, row)) continue;
        columns.push_back(x);
        const JewelObj* j = sp->At(x, row);
        // An empty cell counts as plain too, since placing the star there costs no special.
        if (!j || j->jewel.JewelPower == 0) plain.push_back(x);
    }
    if (columns.empty()) {
        isShowStar = true;  // every cell of the row is held: the next refill brings the star
        return;
    }
    const std::vector<int>& pick = plain.empty() ? columns : plain;
    // The upper bound of Range is exclusive, so the result is a valid index; the list cannot be
    // empty here.
    const int x = pick[Random::Range(0, int(pick.size()))];
    // With specials all along the row, the one the star takes fires as it goes.
    if (JewelObj* special = sp->At(x, row); special && special->jewel.JewelPower != 0)
        special->Destroy();
    sp->SpawnStar(Vec2(float(x), float(row)));
    if (SoundController::Sound) SoundController::Sound->StarIn();
}

// The star wins when it rests on the lowest cell of its own column, which need not be row 0: if
// the column's cells begin at y = 2, the star wins at y = 2.
void GameController::WinChecker() {
    JewelObj* star = JewelStar.get();
    JewelSpawner* sp = JewelSpawner::spawn;
    // No star on the board: none placed yet, or already collected.
    if (!star || star->IsRemoved() || !sp) return;
    const int x = star->X();
    int lowest = 0;
    for (int y = 0; y < BoardGrid<int>::H; ++y)
        if (CellAt(x, y)) {
            lowest = y;
            break;
        }
    if (star->Y() != lowest) return;
    if (LevelFlow::current) LevelFlow::current->Win();
    if (GameObject* fx = sp->StarEffect) {
        Vec3 at = star->gameObject().WorldPosition();
        fx->SetActive(true);
        fx->SetWorldPosition(Vec3(at.x, at.y, fx->WorldPosition().z));
        if (StarMove* mv = fx->Get<StarMove>()) mv->SetActivedModel(2);
        if (Animator* a = fx->Get<Animator>(); a && a->HasClip("StarEffect_end")) {
            a->enabled = true;
            a->Play("StarEffect_end");
        }
    }
    // Saved before the star goes, because posUnderStar falls back on this position once JewelStar
    // is empty.
    starLastPosition_ = star->jewel.JewelPosition;
    star->RemoveFromList(star->X(), star->Y());
    star->MarkCollected();
    velmora::Destroy(&star->gameObject());
    // Runs last, after the star has been taken out of the list and its object destroyed.
    dropjewel();
}

// --- the bonus strike ----------------------------------------------------------------------

Vec2 GameController::posUnderStar() {
    Vec2 at = JewelStar ? JewelStar->jewel.JewelPosition : starLastPosition_;
    const int x = int(at.x), top = int(at.y);
    std::vector<Vec2> under;
    for (int y = 0; y < top; ++y)
        if (JewelAt(x, y)) under.emplace_back(float(x), float(y));
    if (under.empty()) return at;
    return under[Random::Range(0, int(under.size()))];
}

std::vector<Vec2> GameController::getListCellEffect() {
    std::vector<Vec2> list;
    for (int y = 0; y < BoardGrid<int>::H; ++y)
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            if (CellObj* c = CellAt(x, y); c && c->cell.CellEffect > 0)
                list.emplace_back(float(x), float(y));
    return list;
}

// Lists cells whose type is above 1 and that hold a jewel at this moment.
std::vector<Vec2> GameController::getListNotEmpty() {
    std::vector<Vec2> list;
    for (int y = 0; y < BoardGrid<int>::H; ++y)
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            if (CellObj* c = CellAt(x, y); c && c->cell.CellType > 1 && JewelAt(x, y))
                list.emplace_back(float(x), float(y));
    return list;
}

void GameController::destroynotempty() {
    try {
        std::vector<Vec2> list = getListNotEmpty();
        if (list.empty()) return;
        const Vec2 p = list[Random::Range(0, int(list.size()))];
        if (JewelObj* j = JewelAt(int(p.x), int(p.y))) j->Destroy();
        // The bolt is placed by cell coordinates, so it does not depend on the jewel just
        // destroyed.
        Bolt(int(p.x), int(p.y));
    } catch (...) {
        // A strike that finds nothing to take simply does nothing.
    }
}

// Drops the jewels in every mode, but strikes only in mode 1. The target is chosen in order: with
// isStar set, a jewel under the star; otherwise a random covered cell; with no covers left, a
// jewel from getListNotEmpty.
void GameController::DestroyRandom() {
    dropjewel();
    if (PLayerInfo::MODE != 1) return;
    if (isStar) {
        const Vec2 pos = posUnderStar();
        JewelObj* j = JewelAt(int(pos.x), int(pos.y));
        // posUnderStar may hand back the star's own cell, and the star must not be destroyed by
        // the strike.
        if (j && j->jewel.JewelType != JewelKinds::STAR) {
            j->Destroy();
            Bolt(int(pos.x), int(pos.y));
        }
        // With isStar set the strike ends here even if nothing was hit; covers are not tried
        // instead.
        return;
    }
    std::vector<Vec2> covered = getListCellEffect();
    if (covered.empty()) {
        destroynotempty();
        return;
    }
    const Vec2 p = covered[Random::Range(0, int(covered.size()))];
    // Acts on the cell's cover alone; the strike does not destroy a jewel here.
    if (CellObj* c = CellAt(int(p.x), int(p.y))) c->RemoveEffect();
    Bolt(int(p.x), int(p.y));
}

}  // namespace velmora
