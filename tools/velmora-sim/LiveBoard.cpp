/*
 * Translates between the running play scene's board and the text format's types, in both
 * directions. Reads go cell by cell through the jewel spawner's grid and the cell manager's grid,
 * which are separate, so jewels can be read or replaced without touching the cells. Writing a
 * layout first empties the jewel grid, then spawns each token into it, and finishes with the move
 * search. Text runs from the top row down, while the arrays start at the bottom row, so formatting
 * reverses the rows.
 */
#include "velmora-sim/LiveBoard.h"

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/Jewel.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Supporter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"

namespace velmora::sim::live {

bool HasBoard() {
    return JewelSpawner::spawn && GribManager::cell;
}

BoardLayout ReadJewels() {
    BoardLayout b;
    const JewelSpawner* sp = JewelSpawner::spawn;
    if (!sp) return b;
    for (int x = 0; x < BoardLayout::kColumns; ++x)
        for (int y = 0; y < BoardLayout::kRows; ++y) {
            const JewelObj* j = sp->At(x, y);
            if (!j) continue;
            BoardToken& t = b.at(x, y);
            // One field holds both colours and special kinds, so the star and magic values must be
            // ruled out before the type is taken as a colour.
            const int type = j->jewel.JewelType;
            if (type == JewelKinds::STAR) {
                t.kind = BoardToken::Kind::Star;
            } else if (type == JewelKinds::MAGIC) {
                // Colour and power stay 0, so comparing two boards does not depend on whatever
                // power the game keeps on its magic jewel.
                t.kind = BoardToken::Kind::Magic;
            } else {
                t.kind = BoardToken::Kind::Jewel;
                t.colour = type;
                t.power = j->jewel.JewelPower;
            }
        }
    return b;
}

std::array<int, 63> ReadCellCodes() {
    std::array<int, 63> codes{};
    const GribManager* gm = GribManager::cell;
    if (!gm) return codes;
    for (int x = 0; x < BoardLayout::kColumns; ++x)
        for (int y = 0; y < BoardLayout::kRows; ++y)
            if (const CellObj* c = gm->GribCellObj(x, y).get())
                codes[size_t(y * BoardLayout::kColumns + x)] =
                    c->cell.CellType * 10 + c->cell.CellEffect;
    return codes;
}

std::string FormatCellCodes(const std::array<int, 63>& codes) {
    std::string s;
    // The first code written is index 8 * 7 + 0 = 56, the left end of the top row.
    for (int y = BoardLayout::kRows - 1; y >= 0; --y) {
        for (int x = 0; x < BoardLayout::kColumns; ++x) {
            if (x) s += ' ';
            s += std::to_string(codes[size_t(y * BoardLayout::kColumns + x)]);
        }
        s += '\n';
    }
    return s;
}

void Layout(const BoardLayout& board) {
    JewelSpawner* sp = JewelSpawner::spawn;
    GameController* gc = GameController::action;
    if (!sp || !gc) return;
    for (int x = 0; x < BoardLayout::kColumns; ++x)
        for (int y = 0; y < BoardLayout::kRows; ++y)
            if (JewelObj* j = sp->At(x, y)) {
                // Out of the way at once; the objects themselves go at the end of the frame.
                j->MarkLeaving(JewelExit::Reshuffle);  // laid out anew, as a reshuffle would
                j->gameObject().SetActive(false);
                Destroy(&j->gameObject());
                // The destroyed object outlives this loop, so its slot is cleared by hand.
                // Otherwise a cell whose new token is Empty would still hold the old jewel.
                sp->Unregister(x, y);
            }
    bool star = false;
    for (int x = 0; x < BoardLayout::kColumns; ++x)
        for (int y = 0; y < BoardLayout::kRows; ++y) {
            const BoardToken& t = board.at(x, y);
            const Vec3 at(float(x), float(y), 0);
            switch (t.kind) {
                case BoardToken::Kind::Empty:
                    break;
                case BoardToken::Kind::Star:
                    sp->SpawnStar(Vec2(float(x), float(y)));
                    star = true;
                    break;
                case BoardToken::Kind::Magic:
                    // A special made by the spawner waits to become touchable; a laid-out
                    // one has been there all along.
                    if (GameObject* o = sp->SpawnJewelPower(JewelKinds::MAGIC, Power::MAGIC, at))
                        if (auto* c = o->Get<BoxCollider2D>()) c->enabled = true;
                    break;
                case BoardToken::Kind::Jewel:
                    // These three powers come ready-made from the spawner. A time jewel takes the
                    // path below instead: a plain jewel that is then given its power and a clock.
                    if (t.power == Power::BOOM || t.power == Power::ROW_LIGHTING ||
                        t.power == Power::COLLUMN_LIGHTING) {
                        if (GameObject* o = sp->SpawnJewelPower(t.colour, t.power, at))
                            if (auto* c = o->Get<BoxCollider2D>()) c->enabled = true;
                        break;
                    }
                    // A plain jewel is built by hand from the spawner's prefab: its type and
                    // position are set here, and it must be registered for the grid to know it.
                    if (GameObject* o = Instantiate(sp->JewelObject, sp->JewelParent, at)) {
                        JewelObj* j = o->Get<JewelObj>();
                        j->jewel.JewelType = t.colour;
                        j->jewel.JewelPosition = Vec2(float(x), float(y));
                        // A colour without a sprite in the list keeps the prefab's own picture.
                        if (j->render && t.colour < int(sp->JewelSprite.size()))
                            j->render->picture = sp->JewelSprite[size_t(t.colour)];
                        sp->Register(x, y, j);
                        if (t.power == Power::TIME) {
                            j->jewel.JewelPower = Power::TIME;
                            if (EffectSpawner::effect) EffectSpawner::effect->Clock(o);
                        }
                    }
                    break;
            }
        }
    if (star) gc->isStar = true;
    // The fill ends with a move search; the hint pair then names jewels of this board.
    if (Supporter::sp) Supporter::sp->isNoMoreMove();
}

// Cells are one world unit apart, counted from the jewel parent. With the parent at (-3, -4), cell
// (2, 5) lies at (-1, 1). Without a parent the origin is taken as (0, 0).
Vec2 CellWorld(int x, int y) {
    const JewelSpawner* sp = JewelSpawner::spawn;
    const Vec3 origin = sp && sp->JewelParent ? sp->JewelParent->WorldPosition() : Vec3(0, 0, 0);
    return Vec2(origin.x + float(x), origin.y + float(y));
}

}  // namespace velmora::sim::live
