#include "jewels/Supporter.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "audio/SoundController.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/render/Ui.h"
#include "progress/LevelServices.h"

namespace velmora {

namespace {
constexpr int W = BoardGrid<int>::W;
constexpr int H = BoardGrid<int>::H;
constexpr int kNone = -1;  // no jewel stands in the cell
// The snapshot keeps a frame of empty cells around the board, so no step needs a bounds test.
constexpr int PH = H + 2;
constexpr int kCells = (W + 2) * PH;
constexpr int Index(int x, int y) {
    return (x + 1) * PH + (y + 1);
}
// Up, down, right, left: the order in which getListPos lists the neighbours.
constexpr int kStep[4] = {1, -1, PH, -PH};
constexpr int kOpposite[4] = {1, 0, 3, 2};
}  // namespace

// What the search needs of each cell, read once: the line scans then touch no handles.
// run[d][i] is the length of the line of one colour that starts at cell i and goes in
// direction d, counting i itself; 0 where no uncovered jewel stands.
struct Supporter::Snapshot {
    int type[kCells];      // JewelType, or kNone
    bool covered[kCells];  // the cell has a lock or ice
    bool open[kCells];     // a cell exists and it has no effect: a jewel may be swapped in
    JewelObj* jewel[kCells];
    std::uint8_t run[4][kCells];
};

void Supporter::Awake() {
    sp = this;
    vtmplist.reserve(4);
}

void Supporter::Start() {
    updateHintText();
}

void Supporter::OnDestroy() {
    if (sp == this) sp = nullptr;
}

void Supporter::Update() {
    JewelPlay* gc = JewelPlay::current;
    const bool playing = gc && gc->GameState == PLAYING;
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

void Supporter::Read(Snapshot& s) {
    std::fill(std::begin(s.type), std::end(s.type), kNone);
    std::fill(std::begin(s.covered), std::end(s.covered), false);
    std::fill(std::begin(s.open), std::end(s.open), false);
    std::fill(std::begin(s.jewel), std::end(s.jewel), nullptr);
    const JewelSpawner* spw = JewelSpawner::spawn;
    const GribManager* gm = GribManager::cell;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const int i = Index(x, y);
            JewelObj* j = spw ? spw->JewelGribScript(x, y).get() : nullptr;
            const CellObj* c = gm ? gm->GribCellObj(x, y).get() : nullptr;
            s.jewel[i] = j;
            s.type[i] = j ? j->jewel.JewelType : kNone;
            s.covered[i] = c && c->cell.CellEffect != 0;
            s.open[i] = c && c->cell.CellEffect == 0;
        }
    // Each line is counted from its far end back, so every cell reads its successor once.
    for (int d = 0; d < 4; ++d) {
        std::uint8_t* run = s.run[d];
        const int step = kStep[d];
        std::fill(run, run + kCells, std::uint8_t(0));
        auto one = [&](int i) {
            const bool here = s.type[i] != kNone && !s.covered[i];
            const bool same = s.type[i + step] == s.type[i];
            run[i] = std::uint8_t(here ? 1 + (same ? run[i + step] : 0) : 0);
        };
        if (step > 0) {
            for (int x = W - 1; x >= 0; --x)
                for (int y = H - 1; y >= 0; --y) one(Index(x, y));
        } else {
            for (int x = 0; x < W; ++x)
                for (int y = 0; y < H; ++y) one(Index(x, y));
        }
    }
}

// The member count of the swap list a jewel of `type` would make standing at cell i: its
// column part, its row part and itself. The scans stop at the jewel's own cell, which lies
// next to i in direction `toOwn`: that run is empty and no other run reaches the cell.
int Supporter::CountLine(const Snapshot& s, int i, int type, int toOwn) {
    int len[4];
    for (int d = 0; d < 4; ++d) {
        const int n = i + kStep[d];
        len[d] = d != toOwn && s.type[n] == type ? s.run[d][n] : 0;
    }
    int col = len[0] + len[1];
    if (col < 2) col = 0;
    int row = len[2] + len[3];
    if (row < 2) row = 0;
    return col + row + 1;
}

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

namespace {
bool Combines(int power) {
    return power == Power::BOOM || power == Power::ROW_LIGHTING ||
           power == Power::COLLUMN_LIGHTING || power == Power::MAGIC;
}
}  // namespace

bool Supporter::StarRefuses(const JewelObj& a, const JewelObj& b) {
    const bool star =
        a.jewel.JewelType == JewelKinds::STAR || b.jewel.JewelType == JewelKinds::STAR;
    return star && (Combines(a.jewel.JewelPower) || Combines(b.jewel.JewelPower));
}

JewelObj* Supporter::MoveChecker(const Snapshot& s, int x, int y, JewelObj* o) {
    obj = o;
    const int own = Index(x, y);
    const int type = o->jewel.JewelType;
    for (int k = 0; k < 4; ++k) {
        const int i = own + kStep[k];
        if (!s.open[i]) continue;
        // The swap test refuses the star with a bomb, a lightning or a magic jewel; counting
        // such a swap as a move would leave a stuck board without its reshuffle.
        if (s.jewel[i] && StarRefuses(*o, *s.jewel[i])) continue;
        if (s.type[i] == JewelKinds::MAGIC) return s.jewel[i];
        if (CountLine(s, i, type, kOpposite[k]) >= 3)
            return s.jewel[i];  // an empty cell counts as no move
    }
    return nullptr;
}

JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* o) {
    if (!o) return nullptr;
    Snapshot s;
    Read(s);
    return MoveChecker(s, x, y, o);
}

bool Supporter::isNoMoreMove() {
    StopSuggestionAnim();
    AvaiableMove[0] = AvaiableMove[1] = Vec2();
    AvaiableObj[0].reset();
    AvaiableObj[1].reset();
    Snapshot s;
    Read(s);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const int i = Index(x, y);
            JewelObj* j = s.jewel[i];
            if (!j || s.covered[i]) continue;
            if (j->jewel.JewelType == JewelKinds::MAGIC) {
                // A magic jewel fires with any neighbour but the star (left, right, down, up).
                for (int step : {-PH, PH, -1, 1}) {
                    const int t = s.type[i + step];
                    if (t != kNone && t != JewelKinds::STAR) {
                        isNomove = false;
                        return true;
                    }
                }
                continue;
            }
            if (JewelObj* found = MoveChecker(s, x, y, j)) {
                AvaiableMove[0] = j->jewel.JewelPosition;
                AvaiableMove[1] = found->jewel.JewelPosition;
                const JewelSpawner* spw = JewelSpawner::spawn;
                AvaiableObj[0] = spw->At(int(AvaiableMove[0].x), int(AvaiableMove[0].y));
                AvaiableObj[1] = spw->At(int(AvaiableMove[1].x), int(AvaiableMove[1].y));
                isNomove = false;
                return true;
            }
        }
    isNomove = true;
    return false;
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
    if (stale(0) || stale(1)) isNoMoreMove();
    if (ShowPair()) {
        m_iHintTime = std::max(0, m_iHintTime - 1);
        updateHintText();
        // A paid hint stays up for the whole quiet spell: the next periodic search would
        // otherwise take it down at once when it was nearly due.
        SP_DELAY = 5.0f;
    }
}

void Supporter::StopSuggestionAnim() {
    for (auto& h : AvaiableObj)
        if (h) h->JewelStopSuggesttion();
}

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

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
