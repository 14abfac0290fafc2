/*
 * Runs the real play scene for tests on one-pixel pictures, silent sounds and fake services, with
 * boards written and read as text. A test loads a map, lets the level start run, may replace the
 * dealt jewels through Layout, then touches cells, waits with Settle and reads the result back.
 * The game is reached through its own global pointers, so the getters that return references throw
 * when the scene has not set them up, while JewelAt and CellAt return null. Level mode, record and
 * win count are globals that outlive a world, and the constructor and destructor both reset the
 * win count.
 */
#include "support/PlayWorld.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "art/Art.h"
#include "art/Sounds.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/TextResources.h"
#include "platform/input/Input.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/Services.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "scenes/PlayScene.h"
#include "support/Need.h"

namespace velmora::test {

PlayWorld::PlayWorld(std::uint64_t seed) : TestWorld(seed) {
    // Tests tell pictures apart by id; one pixel each is enough, and far quicker than
    // painting the art. Pictures already in the bank are kept.
    for (std::string_view name : art::AllPictureNames())
        if (PictureBank::Get().Id(name) < 0) {
            Picture p;
            p.name = std::string(name);
            p.w = p.h = 1;
            p.px = {MakeRgba(255, 255, 255)};
            PictureBank::Get().Add(std::move(p));
        }
    // The same for the sounds, which are otherwise synthesised when the players start.
    for (std::string_view name : art::AllSoundNames())
        if (SoundBank::Get().Id(name) < 0) {
            SoundClip clip;
            clip.name = std::string(name);
            // Two zero samples for each channel, which is silence.
            clip.samples.assign(2 * SoundClip::kChannels, 0);
            clip.loops = true;
            SoundBank::Get().Add(std::move(clip));
        }
    FakeServices fakes = MakeFakeServices();
    analytics = fakes.analytics;
    Services::Install(std::move(fakes.services));
    RegisterPlayScene();
    DataLoader::MyData = PlayerUtils().Load();
    // Each world is a fresh run of the game: no level won yet, so no tips card at a level's
    // start (a test that wants one sets the count before it loads the level).
    PLayerInfo::m_iWinCount = 0;
}

PlayWorld::~PlayWorld() {
    // The scene goes before the services it calls.
    Engine::Reset();
    Services::Uninstall();
    // A level won here counts as a win of this run and would put the tips card in front of
    // the next world's board; the next test starts as a fresh run.
    PLayerInfo::m_iWinCount = 0;
}

PlayerRef PlayWorld::DefaultRecord(int level) {
    return PLayerInfo::DefaultRecord(level);
}

// Nine rows of seven equal codes: code 1 gives nine lines of 1,1,1,1,1,1,1.
std::string PlayWorld::FullMap(int code) {
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, code));
    return MapRows(rows);
}

std::string PlayWorld::MapRows(const std::vector<std::vector<int>>& rows) {
    std::string s;
    for (const auto& r : rows) {
        // The comma goes in front of every number but the row's first, so no line ends in one.
        for (size_t i = 0; i < r.size(); ++i) s += (i ? "," : "") + std::to_string(r[i]);
        s += "\n";
    }
    return s;
}

// The map text is put in place before the scene is asked for, so that a scene reading Maps/ plus
// this name finds the test's map.
void PlayWorld::Load(const std::string& mapName, const std::string& map) {
    TextResources::Override("Maps/" + mapName, map);
    LoadScene("PlayScene");
}

void PlayWorld::LoadArcade(const std::string& map, int level) {
    PLayerInfo::MODE = 1;
    auto& list = DataLoader::MyData;
    // Levels count from 1 and the list from 0: with ten saved records level 10 takes list[9],
    // while levels 0 and 11 fall back to a default record. The record has to be chosen before
    // Load, because its Name is the name the map is stored under.
    PLayerInfo::MapPlayer = level >= 1 && level <= int(list.size())
                                ? list[level - 1]
                                : PLayerInfo::DefaultRecord(level);
    Load(PLayerInfo::MapPlayer->Name, map);
}

// Unlike LoadArcade this passes over the saved records: the level gets a default record, and the
// map goes under one fixed name.
void PlayWorld::LoadClassic(const std::string& map, int level) {
    PLayerInfo::MODE = 0;
    PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(level);
    Load("classic", map);
}

// Kept apart from loading so that a test can change or look at something between the two;
// StartArcade and StartClassic do both in one go.
void PlayWorld::RunLevelStart() {
    Advance(1.55f);
}

void PlayWorld::StartArcade(const std::string& map, int level) {
    LoadArcade(map, level);
    RunLevelStart();
}

void PlayWorld::StartClassic(const std::string& map, int level) {
    LoadClassic(map, level);
    RunLevelStart();
}

// --- boards as text ------------------------------------------------------------------------

const char* const PlayWorld::kQuiet =
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n"
    "3 4 3 4 3 4 3\n"
    "0 2 0 2 0 2 0\n";

// Returns a changed copy of a board text; the scene is not touched. Blank lines are dropped and
// tokens parted by single spaces, the form BoardText writes, so the two can be compared as
// strings.
std::string PlayWorld::With(const std::string& board, const std::vector<Put>& puts) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(board);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::vector<std::string> tokens;
        for (std::string t; ls >> t;) tokens.push_back(t);
        if (!tokens.empty()) rows.push_back(tokens);
    }
    // The first text row is the top of the board: a put at x 2, y 0 changes rows[8][2]. A put
    // outside the text throws through at(), and of two puts on one cell the later wins.
    for (const Put& p : puts) rows.at(8 - p.y).at(p.x) = p.token;
    std::string out;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) out += (i ? " " : "") + r[i];
        out += "\n";
    }
    return out;
}

// Replaces the jewels only; the cells and their covers stay as the map made them. A token is a dot
// for an empty cell, S, M, or a digit 0 to 6 with an optional h, v, b or t. The old jewels go
// before the text is checked, so a text that throws leaves the board empty or partly laid.
void PlayWorld::Layout(const std::string& board) {
    JewelSpawner& sp = Spawner();
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (JewelObj* j = sp.At(x, y)) {
                // Out of the way at once: the objects themselves go at the end of the frame.
                j->MarkLeaving(JewelExit::Reshuffle);  // laid out anew, as a reshuffle would
                j->gameObject().SetActive(false);
                Destroy(&j->gameObject());
                // Frees the cell now, so that a new jewel can be registered there while the old
                // object still waits for the end of the frame.
                sp.Unregister(x, y);
            }
    std::istringstream in(board);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::vector<std::string> tokens;
        for (std::string t; ls >> t;) tokens.push_back(t);
        if (!tokens.empty()) rows.push_back(tokens);
    }
    if (rows.size() != 9) throw std::runtime_error("board text needs nine rows");
    for (int r = 0; r < 9; ++r) {
        if (rows[r].size() != 7) throw std::runtime_error("board row needs seven tokens");
        const int y = 8 - r;
        for (int x = 0; x < 7; ++x) {
            const std::string& t = rows[r][x];
            if (t == ".") continue;
            if (t == "S") {
                sp.SpawnStar(Vec2(float(x), float(y)));
                Game().isStar = true;
                continue;
            }
            if (t == "M") {
                GameObject* o = sp.SpawnJewelPower(JewelKinds::MAGIC, Power::MAGIC,
                                                   Vec3(float(x), float(y), 0));
                // Switched on whatever state the spawner left it in, as for the digit jewels with
                // a power below; a plain jewel keeps what its template has.
                o->Get<BoxCollider2D>()->enabled = true;
                continue;
            }
            const int c = t[0] - '0';
            if (c < 0 || c > 6) throw std::runtime_error("bad board token " + t);
            const char suffix = t.size() > 1 ? t[1] : 0;
            // A t leaves this at 0 on purpose: a time jewel is built as a plain one below and gets
            // its power afterwards.
            int power = 0;
            if (suffix == 'h')
                power = Power::ROW_LIGHTING;
            else if (suffix == 'v')
                power = Power::COLLUMN_LIGHTING;
            else if (suffix == 'b')
                power = Power::BOOM;
            if (power) {
                GameObject* o = sp.SpawnJewelPower(c, power, Vec3(float(x), float(y), 0));
                o->Get<BoxCollider2D>()->enabled = true;
                continue;
            }
            GameObject* o =
                Instantiate(sp.JewelObject, sp.JewelParent, Vec3(float(x), float(y), 0));
            JewelObj* j = o->Get<JewelObj>();
            j->jewel.JewelType = c;
            j->jewel.JewelPosition = Vec2(float(x), float(y));
            // A type without a sprite in the list keeps the template's picture.
            if (j->render && c < int(sp.JewelSprite.size())) j->render->picture = sp.JewelSprite[c];
            sp.Register(x, y, j);
            if (suffix == 't') {
                j->jewel.JewelPower = Power::TIME;
                // Only the clock's look depends on the effect spawner; the power is set without
                // it, so BoardText shows the t either way.
                if (EffectSpawner::effect) EffectSpawner::effect->Clock(o);
            }
        }
    }
}

// Writes the tokens Layout reads, top row first, so a laid out board at rest reads back as the
// same text. A jewel is listed under the cell it is registered in, even while it is drawn
// elsewhere on its way there.
std::string PlayWorld::BoardText() const {
    std::string s;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 7; ++x) {
            if (x) s += ' ';
            const JewelObj* j = JewelAt(x, y);
            if (!j) {
                s += '.';
                continue;
            }
            const int t = j->jewel.JewelType, p = j->jewel.JewelPower;
            if (t == JewelKinds::STAR)
                s += 'S';
            else if (t == JewelKinds::MAGIC)
                s += 'M';
            else {
                s += char('0' + t);
                if (p == Power::ROW_LIGHTING) s += 'h';
                if (p == Power::COLLUMN_LIGHTING) s += 'v';
                if (p == Power::BOOM) s += 'b';
                if (p == Power::TIME) s += 't';
            }
        }
        s += '\n';
    }
    return s;
}

// --- reading the board ---------------------------------------------------------------------

JewelObj* PlayWorld::JewelAt(int x, int y) const {
    return JewelSpawner::spawn ? JewelSpawner::spawn->At(x, y) : nullptr;
}

// The bounds are tested before the grid is asked, so a place off the board gives null, as a
// missing board does. The pointer is borrowed from the grid.
CellObj* PlayWorld::CellAt(int x, int y) const {
    return GribManager::cell && BoardGrid<int>::Inside(x, y)
               ? GribManager::cell->GribCellObj(x, y).get()
               : nullptr;
}

// For tests that cannot go on without the jewel: an empty cell ends the test with a message such
// as "a jewel at (3, 4) is missing".
JewelObj& PlayWorld::Jewel(int x, int y) const {
    return Need(JewelAt(x, y), "a jewel at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

CellObj& PlayWorld::Cell(int x, int y) const {
    return Need(CellAt(x, y), "a cell at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

// Gives -1 both for an empty cell and when there is no spawner.
int PlayWorld::TypeAt(int x, int y) const {
    const JewelObj* j = JewelAt(x, y);
    return j ? j->jewel.JewelType : -1;
}

int PlayWorld::PowerAt(int x, int y) const {
    const JewelObj* j = JewelAt(x, y);
    return j ? j->jewel.JewelPower : -1;
}

// Cells lie one unit apart from the jewels' parent: with the parent at (-3, -4), cell (2, 5) is at
// (-1, 1). This holds while the parent is neither scaled nor turned.
Vec2 PlayWorld::CellWorld(int x, int y) const {
    Vec3 origin = Spawner().JewelParent->WorldPosition();
    return Vec2(origin.x + float(x), origin.y + float(y));
}

// --- touches -------------------------------------------------------------------------------

void PlayWorld::PressCell(int x, int y) {
    Press(CellWorld(x, y));
}
void PlayWorld::MoveToCell(int x, int y) {
    MoveTo(CellWorld(x, y));
}
void PlayWorld::ReleaseCell(int x, int y) {
    Release(CellWorld(x, y));
}

// The step between puts press and release in different frames. None follows the release, so the
// caller has to run the next frame.
void PlayWorld::TapCell(int x, int y) {
    PressCell(x, y);
    Step();
    ReleaseCell(x, y);
}

// Press and move are both given before the single step, and the release comes after it; as with
// TapCell the caller runs the frame that follows.
void PlayWorld::DragCell(int x1, int y1, int x2, int y2) {
    PressCell(x1, y1);
    MoveToCell(x2, y2);
    Step();
    ReleaseCell(x2, y2);
}

// Empty when every jewel rests on its cell. The object's place and its picture's offset are tested
// separately, so two shifts that cancel out are still reported. A picture 0.25 too high on cell
// (3, 4) gives "(3,4) drawn at (3,4.25)".
std::string PlayWorld::JewelsOffTheirCells() const {
    std::string off;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (const JewelObj* j = JewelAt(x, y)) {
                const Vec3 at = j->gameObject().transform.localPosition;
                const GameObject* pic = j->Picture();
                const Vec3 p = pic ? pic->transform.localPosition : Vec3();
                if (std::abs(at.x - float(x)) < 1e-3f && std::abs(at.y - float(y)) < 1e-3f &&
                    std::abs(p.x) < 1e-3f && std::abs(p.y) < 1e-3f)
                    continue;
                std::ostringstream s;
                s << "(" << x << "," << y << ") drawn at (" << at.x + p.x << "," << at.y + p.y
                  << ") ";
                off += s.str();
            }
    return off;
}

// Waits for three quiet checks in a row, since the board can look still for a moment between two
// stages of a cascade: quiet, quiet, busy starts again from 0. A still board thus takes three
// steps of 0.1. Reaching the limit is no error, so a test that depends on rest has to check for
// it.
void PlayWorld::Settle(float limit) {
    int quiet = 0;
    for (float t = 0; t < limit && quiet < 3; t += 0.1f) {
        Advance(0.1f);
        const SpawnController* drop = Game().drop;
        const bool busy = Spawner().CheckIsJewelsMoving() || (drop && drop->enabled) ||
                          (drop && drop->scriptNoMoreMoveC && drop->scriptNoMoreMoveC->enabled) ||
                          Spawner().m_bIsRespawning;
        quiet = busy ? 0 : quiet + 1;
    }
}

// A score of 0 can also mean that there is no player info yet.
int PlayWorld::Score() const {
    return PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
}
GameController& PlayWorld::Game() const {
    return Need(GameController::action, "the play controller (GameController)");
}
JewelSpawner& PlayWorld::Spawner() const {
    return Need(JewelSpawner::spawn, "the jewel spawner (JewelSpawner)");
}
GribManager& PlayWorld::Grib() const {
    return Need(GribManager::cell, "the board manager (GribManager)");
}
Supporter& PlayWorld::Support() const {
    return Need(Supporter::sp, "the move search (Supporter)");
}
EffectSpawner& PlayWorld::Effects() const {
    return Need(EffectSpawner::effect, "the score keeper (EffectSpawner)");
}
Timer& PlayWorld::Clock() const {
    return Need(Timer::timer, "the level clock (Timer)");
}

// Walks the whole object tree with its own stack, inactive objects included. An object being
// destroyed is not counted, but its children are still visited and judged by their own state.
int PlayWorld::CountObjectsNamed(const std::string& name) const {
    int n = 0;
    std::vector<const GameObject*> stack;
    for (auto& r : Engine::Get().Roots()) stack.push_back(r.get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->name == name && !o->IsDestroying()) ++n;
        for (auto& c : o->children()) stack.push_back(c.get());
    }
    return n;
}

}  // namespace velmora::test
