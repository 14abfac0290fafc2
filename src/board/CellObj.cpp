/*
 * Keeps one cell's record and pictures in step while jewels are removed on it and its cover
 * breaks. A peel lowers CellType, starts the change of picture and books the layer in BoardPlay; a
 * broken cover hides the overlay, clears CellEffect and hands the cell to BoardJewels. The match,
 * effects, sound and jewels are reached through static pointers that may be null; each is tested,
 * so the cell's own record changes even without them.
 */
#include "board/CellObj.h"

#include "audio/SoundController.h"
#include "board/BoardJewels.h"
#include "board/BoardPlay.h"
#include "board/GribManager.h"
#include "board/MatchEffects.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"

namespace velmora {

void CellObj::Awake() {
    OnEvent("SetSpriteEvent", [this] { SetSpriteEvent(); });
}

Sprite* CellObj::OwnSprite() const {
    return gameObject().Get<Sprite>();
}
GameObject* CellObj::Overlay() const {
    return gameObject().Child(0);
}

// The argument is CellType - 1 and indexes CellSprite: a plain cell gives 0 and hides its picture,
// three layers (CellType 4) give 3. An index past the list, or no GribManager, sets the picture to
// -1.
void CellObj::SetSprite(int type) {
    Sprite* s = OwnSprite();
    if (s) {
        const auto& pics = GribManager::cell ? GribManager::cell->CellSprite : std::vector<int>{};
        if (type >= 1) {
            s->enabled = true;
            s->picture = type < int(pics.size()) ? pics[type] : -1;
        } else {
            s->enabled = false;
        }
    }
    setChilEffectSprite(cell.CellEffect);
}

void CellObj::setChilEffectSprite(int celleffect) {
    GameObject* overlay = Overlay();
    if (!overlay) return;
    if (celleffect >= 1) {
        overlay->SetActive(true);
        if (auto* s = overlay->Get<Sprite>()) {
            const auto& pics =
                GribManager::cell ? GribManager::cell->CellSprite : std::vector<int>{};
            s->picture = celleffect < int(pics.size()) ? pics[celleffect] : -1;
        }
    } else {
        overlay->SetActive(false);
    }
}

// Reads CellType when it runs, not when the peel began, so after two quick peels it shows the
// newer count.
void CellObj::SetSpriteEvent() {
    SetSprite(cell.CellType - 1);
}

void CellObj::runAnim() {
    if (auto* a = gameObject().Get<Animator>()) {
        a->enabled = true;
        if (a->HasClip("CellChangeSprite"))
            a->Play("CellChangeSprite");
        else
            SetSpriteEvent();  // no clip: change the picture at once
    } else {
        SetSpriteEvent();
    }
}

void CellObj::CelltypeProcess() {
    if (cell.CellType < 2) return;
    cell.CellType -= 1;
    runAnim();
    BoardPlay* gc = BoardPlay::current;
    if (!gc) return;
    MatchEffects* fx = MatchEffects::current;
    Handle<GameObject> me(&gameObject());
    // The lowered type names the layer just removed: a cell of type 4 books Type3, then Type2,
    // then Type1, matching the totals from GribCreate. Only the last step lowers CellNotEmpty,
    // which counts cells, not layers.
    switch (cell.CellType) {
        case 1:
            gc->CellNotEmpty -= 1;
            gc->m_iCellCountCur_Type1 += 1;
            if (fx) fx->AnimateIngredient(me, 1, gc->m_iCellCountCur_Type1);
            if (gc->CellNotEmpty == 0) gc->isShowStar = true;
            break;
        case 2:
            gc->m_iCellCountCur_Type2 += 1;
            if (fx) fx->AnimateIngredient(me, 2, gc->m_iCellCountCur_Type2);
            break;
        case 3:
            gc->m_iCellCountCur_Type3 += 1;
            if (fx) fx->AnimateIngredient(me, 3, gc->m_iCellCountCur_Type3);
            break;
        default:
            break;
    }
}

void CellObj::RemoveEffect() {
    if (cell.CellEffect < 1) return;
    if (GameObject* overlay = Overlay()) overlay->SetActive(false);
    MatchEffects* fx = MatchEffects::current;
    SoundController* snd = SoundController::Sound;
    if (cell.CellEffect == CellEffects::ICE) {
        if (fx) fx->IceCrash(cell.CellPosition);
        if (snd) snd->IceCrash();
    } else if (cell.CellEffect == CellEffects::LOCK) {
        if (fx) fx->LockCrash(cell.CellPosition);
        if (snd) snd->LockCrash();
    }
    // Cleared before the line check, so that code reading this cell during the check finds it
    // uncovered.
    cell.CellEffect = 0;
    // A jewel that already stands between two of its colour goes the moment it is freed.
    if (BoardJewels* jewels = BoardJewels::current)
        jewels->RuleCheckerAt(int(cell.CellPosition.x), int(cell.CellPosition.y));
}

}  // namespace velmora
