/*
 * Looks for a swap that would make a line, keeps its two jewels as a stored pair and shows that
 * pair as a hint. isNoMoreMove has Read copy the live grids into a CompactBoard, searches the copy
 * and stores the result in AvaiableObj and AvaiableMove; ShowPair then draws whatever is stored,
 * so a search has to come before it. Both the countdown in Update and the hint button go through
 * these two steps, but only the button spends from m_iHintTime. With none left, the button opens a
 * table offering a reward video, whose outcome reopens the same table as a success or failure
 * notice.
 */
#include "jewels/Supporter.h"

#include <algorithm>
#include <string>

#include "audio/SoundController.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/MoveSearch.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/render/Ui.h"
#include "progress/LevelServices.h"

namespace velmora {

void Supporter::Awake() {
    sp = this;
    // A cell has at most four neighbours, so getListPos never outgrows this.
    vtmplist.reserve(4);
}

void Supporter::Start() {
    updateHintText();
}

void Supporter::OnDestroy() {
    // If another instance has registered itself in the meantime, its pointer must survive this
    // one's end.
    if (sp == this) sp = nullptr;
}

void Supporter::Update() {
    JewelPlay* gc = JewelPlay::current;
    const bool playing = gc && gc->GameState == PLAYING;
    // The countdown freezes while play is held. The frame that takes it to zero or below still
    // returns here, so the search runs on the next playing frame.
    if (SP_DELAY > 0 && playing && !isNomove) {
        SP_DELAY -= Time::deltaTime;
        return;
    }
    if (!isNomove && playing) {
        SP_DELAY = 5.0f;
        isNoMoreMove();
        ShowAutomaticHint();
    }
}

void Supporter::ShowAutomaticHint() {
    // The pause panel's "Hints" switch: off, the quiet board shows nothing by itself and only
    // the hint button shows a move. The shown pair costs no hint.
    if (SettingsStore::Get().GetInt(KEY_USE_HINT, 1) == 0) return;
    ShowPair();
}

bool Supporter::ShowPair() {
    JewelObj* a = AvaiableObj[0].get();
    JewelObj* b = AvaiableObj[1].get();
    if (!a || !b) return false;
    // The pair wiggles, and an arrow on each points the way it would go.
    a->JewelSuggesttion();
    b->JewelSuggesttion();
    a->ShowHintArrow(b->jewel.JewelPosition);
    b->ShowHintArrow(a->jewel.JewelPosition);
    return true;
}

// Takes a snapshot, so later changes on the board do not reach a search already filled. An absent
// cell or jewel leaves its part of CellRead at the defaults.
void Supporter::Read(CompactBoard& b) {
    const JewelSpawner* spw = JewelSpawner::spawn;
    const GribManager* gm = GribManager::cell;
    b.Fill([&](int i) {
        const int x = CompactBoard::X(i);
        const int y = CompactBoard::Y(i);
        CompactBoard::CellRead r;
        if (const CellObj* c = gm ? gm->GribCellObj(x, y).get() : nullptr) {
            r.cell = true;
            r.effect = c->cell.CellEffect;
        }
        if (const JewelObj* j = spw ? spw->JewelGribScript(x, y).get() : nullptr) {
            r.jewel = true;
            r.type = j->jewel.JewelType;
            r.power = j->jewel.JewelPower;
        }
        return r;
    });
}

// The result refers to the shared vtmplist and is overwritten by the next call. Neighbours off the
// board, without a cell or with a cell effect are left out: corner (0, 0) yields at most (0, 1)
// and (1, 0).
const std::vector<Vec2>& Supporter::getListPos(int x, int y) {
    vtmplist.clear();
    const GribManager* gm = GribManager::cell;
    auto add = [&](int px, int py) {
        if (!BoardGrid<int>::Inside(px, py) || !gm) return;
        const CellObj* c = gm->GribCellObj(px, py).get();
        if (c && c->cell.CellEffect == 0) vtmplist.emplace_back(float(px), float(py));
    };
    add(x, y + 1);
    add(x, y - 1);
    add(x + 1, y);
    add(x - 1, y);
    return vtmplist;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* o) {
    if (!o) return nullptr;
    obj = o;
    CompactBoard b;
    Read(b);
    const Jewel& j = o->jewel;
    const int to = b.FirstTaker(CompactBoard::Bit(x, y), j.JewelType,
                                j.JewelType == JewelKinds::STAR, IsCombining(j.JewelPower));
    if (to == CompactBoard::kNoCell) return nullptr;
    // An empty cell counts as no move.
    return JewelSpawner::spawn->JewelGribScript(CompactBoard::X(to), CompactBoard::Y(to)).get();
}

bool Supporter::isNoMoreMove() {
    // Has to come before the handles are reset: the old pair is reached through them, and would
    // otherwise go on wiggling.
    StopSuggestionAnim();
    AvaiableMove[0] = AvaiableMove[1] = Vec2();
    AvaiableObj[0].reset();
    AvaiableObj[1].reset();
    CompactBoard b;
    Read(b);
    const CompactBoard::Found f = b.Search();
    if (!f.move) {
        // This also halts the search in Update; only a later call that finds a move, such as the
        // check after a refill, starts it again.
        isNomove = true;
        return false;
    }
    isNomove = false;
    // The pair was cleared above, so ShowPair returns false and no hint is spent.
    if (f.from == CompactBoard::kNoCell) return true;  // a magic jewel's move shows no pair
    const JewelSpawner* spw = JewelSpawner::spawn;
    const JewelObj* from =
        spw->JewelGribScript(CompactBoard::X(f.from), CompactBoard::Y(f.from)).get();
    const JewelObj* to = spw->JewelGribScript(CompactBoard::X(f.to), CompactBoard::Y(f.to)).get();
    // Positions are kept beside the handles so that a later hint press can tell whether a jewel
    // has moved: stored at (2, 3) but now at (2, 2), the pair is stale.
    AvaiableMove[0] = from->jewel.JewelPosition;
    AvaiableMove[1] = to->jewel.JewelPosition;
    AvaiableObj[0] = spw->At(int(AvaiableMove[0].x), int(AvaiableMove[0].y));
    AvaiableObj[1] = spw->At(int(AvaiableMove[1].x), int(AvaiableMove[1].y));
    return true;
}

// --- hints ---------------------------------------------------------------------------------

void Supporter::PlaySuggestionAnim() {
    if (SoundController::Sound) SoundController::Sound->Click();
    if (m_iHintTime <= 0) {
        showRequestHintTimeTable();
        return;
    }
    // A pair found before the board last changed may no longer stand where it was found.
    auto stale = [&](int k) {
        const JewelObj* j = AvaiableObj[k].get();
        return j && (j->IsRemoved() || j->jewel.JewelPosition != AvaiableMove[k]);
    };
    // The new search replaces or clears the pair, so what is shown next fits the present board.
    if (stale(0) || stale(1)) isNoMoreMove();
    if (ShowPair()) {
        m_iHintTime = std::max(0, m_iHintTime - 1);
        updateHintText();
        // A paid hint stays up for the whole quiet spell: the next periodic search would
        // otherwise take it down at once when it was nearly due.
        SP_DELAY = 5.0f;
    }
}

// The handles stay set, so the same pair can be shown again without a new search.
void Supporter::StopSuggestionAnim() {
    for (auto& h : AvaiableObj)
        if (h) h->JewelStopSuggesttion();
}

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// The offer, success and failure views share one table, so each sets every button and picture,
// whatever the previous view left on.
void Supporter::showRequestHintTimeTable() {
    Show(btnNo1, true);
    Show(btnYes1, true);
    Show(btnClose1, true);
    Show(btnOK2, false);
    Show(ObjImgContent, true);
    Show(ObjImgFalse, false);
    Show(ObjImgSkiped, false);
    Show(ObjImgSuccess, false);
    Show(objRequestHintTable, true);
}

void Supporter::ShowVexaAdsToGetHintTime() {
    Show(objRequestHintTable, false);
    // The video may end after this scene is gone: the actions then do nothing.
    Handle<Supporter> self(this);
    auto ok = [self] {
        if (self) self->WatchVideoSuccessful();
    };
    auto no = [self] {
        if (self) self->showResultNotifVexaAds_False();
    };
    // When no video could be started, the failure notice is shown at once from here.
    if (!LevelServices::Get().TryShowRewardVideo(ok, no)) showResultNotifVexaAds_False();
}

void Supporter::WatchVideoSuccessful() {
    Show(btnNo1, false);
    Show(btnYes1, false);
    Show(btnClose1, false);
    Show(btnOK2, true);
    Show(ObjImgContent, false);
    Show(ObjImgSuccess, true);
    Show(ObjImgSkiped, false);
    Show(ObjImgFalse, false);
    Show(objRequestHintTable, true);
    // Added to what is left, so 0 becomes 10; the text must be refreshed after each change of the
    // count.
    m_iHintTime += 10;
    updateHintText();
}

void Supporter::showResultNotifVexaAds_False() {
    Show(btnNo1, false);
    Show(btnYes1, false);
    Show(btnClose1, false);
    Show(btnOK2, true);
    Show(ObjImgContent, false);
    Show(ObjImgSuccess, false);
    Show(ObjImgSkiped, false);
    Show(ObjImgFalse, true);
    Show(objRequestHintTable, true);
}

void Supporter::closeRequestHintTable() {
    Show(objRequestHintTable, false);
}

void Supporter::updateHintText() {
    if (textHint) textHint->text = std::to_string(m_iHintTime);
}

}  // namespace velmora
