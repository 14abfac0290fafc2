/*
 * Turns a level's map text into a playable board over several frames. GribMapCreate drives it: the
 * text is parsed into Map, GribCreate spawns cells and squares and sets the mission totals,
 * BorderCreate outlines the playfield, and BoardJewels then fills it. The order matters, because
 * the outline tests read Map and the border pieces take their positions from the objects in
 * GribCell. When the jewel fill reports too many attempts through iCountReCreate, the level is
 * ended or passed instead of being opened to the touch.
 */
#include "board/GribManager.h"

#include <charconv>
#include <string_view>

#include "board/BoardJewels.h"
#include "board/BoardPlay.h"
#include "board/CellObj.h"
#include "board/LevelFlow.h"
#include "platform/core/Log.h"
#include "platform/core/TextResources.h"
#include "platform/render/Sprite.h"
#include "progress/ButtonActionController.h"
#include "progress/Configure.h"
#include "progress/DataLoader.h"
#include "progress/LevelChoice.h"
#include "progress/LevelServices.h"
#include "progress/PlayerUtils.h"
#include "progress/SaveNotice.h"

namespace velmora {

namespace {
constexpr int kFields = BoardGrid<int>::W * BoardGrid<int>::H;

// Tab, line feed and comma are absent because ParseMap has already cut the text at them; the
// carriage return is here so that files with CRLF line ends parse too.
bool IsBlank(char c) {
    return c == ' ' || c == '\r' || c == '\v' || c == '\f';
}

// A field is a decimal integer with an optional sign and white space around it.
std::optional<int> ParseField(std::string_view f) {
    while (!f.empty() && IsBlank(f.front())) f.remove_prefix(1);
    while (!f.empty() && IsBlank(f.back())) f.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so one plus is stripped by hand. The test below
    // then refuses "++5" and "+-5", as well as a field that is empty or only a sign.
    bool plus = !f.empty() && f.front() == '+';
    if (plus) f.remove_prefix(1);
    if (f.empty() || f.front() == '+' || (plus && f.front() == '-')) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    // A value too large for an int sets ec, and trailing characters leave end short of the field's
    // end, so "12a" is refused instead of being read as 12.
    if (ec != std::errc{} || end != f.data() + f.size()) return std::nullopt;
    return v;
}
}  // namespace

void GribManager::Awake() {
    cell = this;
}

void GribManager::Start() {
    LevelServices& services = LevelServices::Get();
    services.ShowBanner(true);
    services.orvane_AnalyticHitScreen();
    services.LevelStart(LevelChoice::MapPlayer ? LevelChoice::MapPlayer->Level : 0);
}

void GribManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a manager that woke later stays
    // reachable.
    if (cell == this) cell = nullptr;
}

Cell GribManager::SetCell(int type, int x, int y) {
    Cell c;
    // Code 3 gives a bare cell with two layers, code 24 one layer under a lock, and code 15 a
    // plain cell under ice.
    const CellCode code = DecodeCell(type);
    c.CellType = code.type;
    c.CellEffect = code.effect;
    c.CellPosition = Vec2(float(x), float(y));
    return c;
}

std::optional<BoardGrid<int>> GribManager::ParseMap(const std::string& text,
                                                    const std::string& fileName) {
    // Every tab, line feed and comma ends one field; two in a row make an empty field.
    std::vector<std::string_view> fields;
    std::string_view rest(text);
    // Stops at 63 fields, so anything after them in the file is ignored. The last field may end
    // with the text instead of a separator. The views point into `text`, which outlives them here.
    while (fields.size() < size_t(kFields)) {
        size_t cut = rest.find_first_of("\t\n,");
        if (cut == std::string_view::npos) {
            fields.push_back(rest);
            break;
        }
        fields.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut + 1);
    }
    if (fields.size() < size_t(kFields)) {
        Log::Line("Map " + fileName + ": " + std::to_string(fields.size()) + " fields, 63 needed");
        return std::nullopt;
    }
    BoardGrid<int> grid;
    for (int r = 0; r < BoardGrid<int>::H; ++r)
        for (int x = 0; x < BoardGrid<int>::W; ++x) {
            // The file lists rows from the top while y counts from the bottom, hence the flip:
            // field 9 is r = 1, x = 2 and lands at (2, 7).
            int k = r * BoardGrid<int>::W + x;
            auto v = ParseField(fields[k]);
            if (!v) {
                Log::Line("Map " + fileName + ": field " + std::to_string(k) +
                          " is not an integer: \"" + std::string(fields[k]) + "\"");
                return std::nullopt;
            }
            grid(x, BoardGrid<int>::H - 1 - r) = *v;
        }
    return grid;
}

std::optional<BoardGrid<int>> GribManager::MapReader(const std::string& mapName) {
    const std::string file = "Maps/" + mapName;
    auto text = TextResources::Load(file);
    if (!text) {
        Log::Line("Map " + file + ": not found");
        return std::nullopt;
    }
    return ParseMap(*text, file);
}

void GribManager::GribCreate(const BoardGrid<int>& map) {
    BoardPlay* gc = BoardPlay::current;
    if (gc) {
        gc->CellNotEmpty = 0;
        gc->m_iCellCount_Type1 = gc->m_iCellCount_Type2 = gc->m_iCellCount_Type3 = 0;
        gc->m_iCellCountCur_Type1 = gc->m_iCellCountCur_Type2 = gc->m_iCellCountCur_Type3 = 0;
    }
    // Dropped first because holes and failed spawns write no entry below; without this they would
    // keep the handle from an earlier board.
    GribCellObj.Clear();
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            int c = map(x, y);
            // Only cells that really carry a layer are missions: a covered plain cell (a
            // lock or ice on code 1x) is never peeled, so counting it would keep the star away.
            int t = SetCell(c, x, y).CellType;
            if (c >= 2 && t >= 2 && gc) {
                // CellNotEmpty goes up once per mission cell, the type totals once per layer. A
                // cell of code 4 adds one to all three totals, and CelltypeProcess later books the
                // same three as it peels.
                gc->CellNotEmpty += 1;
                if (t >= 2) gc->m_iCellCount_Type1 += 1;
                if (t >= 3) gc->m_iCellCount_Type2 += 1;
                if (t >= 4) gc->m_iCellCount_Type3 += 1;
            }
            bool odd = (x + y) % 2 == 1;
            if (c >= 1) {
                CellInstantiate(x, y, c);
                CellCaroInstantiate(odd, x, y, true);
            } else {
                CellCaroInstantiate(odd, x, y, false);
            }
        }
    built_ = true;
    // Called after the loop, since the panel shows the totals counted there.
    if (gc) gc->EnableShowMission();
}

void GribManager::CellInstantiate(int x, int y, int type) {
    GameObject* o = Instantiate(CellTemplate, GribParent, Vec3(float(x), float(y), 0));
    if (!o) return;
    CellObj* co = o->Get<CellObj>();
    if (co) {
        co->CellCode = type;
        co->cell = SetCell(type, x, y);
        co->SetSprite(co->cell.CellType - 1);
    }
    GribCell(x, y) = o;
    GribCellObj(x, y) = co;
}

// Every position gets a mask square, holes included, but only real cells get a checkerboard
// square. A hole's mask stays in arrObjMaskCell, switched off.
void GribManager::CellCaroInstantiate(bool bIsOdd, int x, int y, bool bIsVisiable) {
    GameObject* mask = Instantiate(MaskCellTemplate, GirbMaskParent, Vec3(float(x), float(y), 0));
    arrObjMaskCell(x, y) = mask;
    if (bIsVisiable) {
        GameObject* caro =
            Instantiate(CaroCellTemplate, GirbCaroParent, Vec3(float(x), float(y), 0));
        if (caro && arrSpriteCaro.size() >= 2)
            if (auto* s = caro->Get<Sprite>()) s->picture = arrSpriteCaro[bIsOdd ? 0 : 1];
    } else if (mask) {
        // Only switched-on squares let jewel pictures show, so a falling jewel appears as
        // it enters the playfield.
        mask->SetActive(false);
    }
}

bool GribManager::IsHole(int x, int y) const {
    // The bounds test must come first: the neighbour tests pass coordinates such as -1 or 9, and
    // the grid does no range check of its own.
    return !BoardGrid<int>::Inside(x, y) || Map(x, y) < 1;
}
bool GribManager::left(int x, int y) const {
    return IsHole(x - 1, y);
}
bool GribManager::right(int x, int y) const {
    return IsHole(x + 1, y);
}
bool GribManager::top(int x, int y) const {
    return IsHole(x, y + 1);
}
bool GribManager::bot(int x, int y) const {
    return IsHole(x, y - 1);
}
bool GribManager::topleft(int x, int y) const {
    return IsHole(x - 1, y + 1);
}
bool GribManager::topright(int x, int y) const {
    return IsHole(x + 1, y + 1);
}
bool GribManager::botleft(int x, int y) const {
    return IsHole(x - 1, y - 1);
}
bool GribManager::botright(int x, int y) const {
    return IsHole(x + 1, y - 1);
}

void GribManager::PlacePiece(const Template& tpl, Vec3 at) {
    if (!tpl) return;
    Engine::AwakeBatch batch;
    GameObject* o = tpl(BorderParent);
    if (!o) return;
    // The template's own position serves as the piece's offset from the cell, so it is added to,
    // not replaced.
    o->transform.localPosition = o->transform.localPosition + at;
    o->transform.localScale = Vec3(1, 1, 1);
}

void GribManager::borderins(GameObject* parent, bool bLeft, bool bRight, bool bTop, bool bBot) {
    if (!parent || border.size() < 4) return;
    Vec3 at = parent->transform.localPosition;
    if (bLeft) PlacePiece(border[2], at);
    if (bRight) PlacePiece(border[3], at);
    if (bTop) PlacePiece(border[1], at);
    if (bBot) PlacePiece(border[0], at);
}

void GribManager::CornerOutChecker(GameObject* parent, bool bTopLeft, bool bTopRight, bool bBotLeft,
                                   bool bBotRight, int x, int y) {
    if (!parent || corner.size() < 8) return;
    Vec3 at = parent->transform.localPosition;
    // An outer corner needs both sides and the diagonal between them to be empty. Cell (0, 0) gets
    // the bottom left piece because all three neighbours lie off the board; if the diagonal holds
    // a cell, no piece is placed.
    if (top(x, y) && bTopLeft && left(x, y)) PlacePiece(corner[0], at);
    if (top(x, y) && bTopRight && right(x, y)) PlacePiece(corner[1], at);
    if (bot(x, y) && bBotLeft && left(x, y)) PlacePiece(corner[2], at);
    if (bot(x, y) && bBotRight && right(x, y)) PlacePiece(corner[3], at);
}

void GribManager::boderInChecker(const BoardGrid<int>& map, int x, int y) {
    if (corner.size() < 8) return;
    auto isCell = [&](int cx, int cy) {
        return BoardGrid<int>::Inside(cx, cy) && map(cx, cy) >= 1;
    };
    auto at = [](int cx, int cy) { return Vec3(float(cx), float(cy), 0); };
    // Run for a hole: an inner corner appears where two neighbours at right angles are cells, so
    // one hole can get up to four. Each piece is anchored at the lower left position of the 2 x 2
    // block it belongs to. For a hole at (3, 4), the left and upper neighbours give corner[4] at
    // (2, 4), the right and lower ones corner[7] at (3, 3).
    if (isCell(x - 1, y) && isCell(x, y + 1)) PlacePiece(corner[4], at(x - 1, y));
    if (isCell(x + 1, y) && isCell(x, y + 1)) PlacePiece(corner[5], at(x, y));
    if (isCell(x - 1, y) && isCell(x, y - 1)) PlacePiece(corner[6], at(x - 1, y - 1));
    if (isCell(x + 1, y) && isCell(x, y - 1)) PlacePiece(corner[7], at(x, y - 1));
}

void GribManager::BorderCreate(const BoardGrid<int>& map) {
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            if (map(x, y) >= 1) {
                GameObject* c = GribCell(x, y).get();
                borderins(c, left(x, y), right(x, y), top(x, y), bot(x, y));
                CornerOutChecker(c, topleft(x, y), topright(x, y), botleft(x, y), botright(x, y), x,
                                 y);
            } else {
                boderInChecker(map, x, y);
            }
        }
}

Seq GribManager::GribMapCreate(std::string MapName) {
    iCountReCreate = 0;
    GribCell.Clear();
    arrObjMaskCell.Clear();
    auto read = MapReader(MapName);
    if (!read) co_return;  // logged; no board, the rest of the level start goes on
    // Stored in the member before any building, because left, right, top and bot test Map and not
    // the map passed to BorderCreate.
    Map = *read;
    co_await EndOfFrame();
    GribCreate(Map);
    co_await EndOfFrame();
    BorderCreate(Map);
    co_await Wait(1.0f);
    if (BoardJewels::current) BoardJewels::current->JewelMapCreate(Map);
    co_await EndOfFrame();
    // The counter was zeroed at the start of this sequence, so it speaks for this board alone;
    // exactly 30 still opens the board.
    if (iCountReCreate > 30)
        NoPlayableBoard();
    else if (BoardJewels::current)
        BoardJewels::current->EnableAllJewel();
}

void GribManager::NoPlayableBoard() {
    if (LevelChoice::MODE != 1) {
        // Classic mode loses when no move is left, and after 31 boards none came up: the
        // level ends there, its board shown under the "No more moves" panel. (A reshuffle
        // would draw boards for ever on a map that can offer none.)
        if (BoardPlay* gc = BoardPlay::current) gc->GameState = LOST;  // never opens
        if (BoardJewels::current) BoardJewels::current->EnableAllJewel();
        StartSequence(IEClassicNoMove());
        return;
    }
    // In mode 1 the player is not held up by a map without moves: the level is recorded as passed
    // with a fixed score and stars, the next one is unlocked, and play moves on.
    PlayerRef rec = LevelChoice::MapPlayer;
    if (!rec) return;
    LevelServices::Get().LevelErrorLog(rec->Level);
    rec->HightScore = 80000;
    rec->Stars = 2;
    rec->Locked = false;
    auto& list = DataLoader::MyData;
    // Opened straight into a level (no map built in this run): the list comes from the store.
    if (list.empty()) list = PlayerUtils().Load();
    // The list counts from 0 and levels from 1: level 12 sits at index 11, so list[rec->Level]
    // below is already level 13. The record is put back because a list just loaded from the store
    // would not hold these changes.
    int index = rec->Level - 1;
    if (index >= 0 && index < int(list.size())) list[index] = rec;
    if (rec->Level < Configure::MAX_LEVEL && rec->Level >= 0 && rec->Level < int(list.size()) &&
        list[rec->Level])
        list[rec->Level]->Locked = false;
    // A failed save only raises the notice; the move to the next level still follows.
    if (!PlayerUtils().Save(list)) SaveNotice::ProgressNotSaved();
    StartSequence(IENextLevel());
}

Seq GribManager::IEClassicNoMove() {
    co_await Wait(0.4f);  // the jewels grow into view first, then grey out under the panel
    if (LevelFlow::current) LevelFlow::current->Lost();
}

Seq GribManager::IENextLevel() {
    co_await Wait(0.2f);
    const int level = LevelChoice::MapPlayer ? LevelChoice::MapPlayer->Level : 0;
    const auto& list = DataLoader::MyData;
    // The same indexing as in NoPlayableBoard: list[level] is the level after the current one, and
    // a null entry counts as no next level.
    const bool hasNext =
        level < Configure::MAX_LEVEL && level >= 0 && level < int(list.size()) && list[level];
    if (hasNext) {
        if (LevelFlow::current) LevelFlow::current->NextLevel_PlayScene();
    } else if (ButtonActionController::Click) {
        // The last level has no next one to go to: back to the world map.
        ButtonActionController::Click->SelectMap(1);
    }
}

}  // namespace velmora
