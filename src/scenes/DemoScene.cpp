/*
 * Builds a scene that shows the painted pictures on one screen around a small playable board.
 * BuildDemoScene sets up camera, board, bars, buttons and a scroll list and notes the names it
 * uses, so that Gallery, called after them, can tile the names left over. DemoBoard turns presses
 * into a swap sequence: slide, look for lines, burst, fall, look again. Its piece_ table decides
 * what matches while jewel_ holds the objects on screen, and the two must change together; busy_
 * keeps input out until a sequence ends.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/services/Services.h"
#include "progress/UiKit.h"

namespace velmora {

namespace {
namespace n = art::names;
using L = DemoBoardLayout;

// One world unit is one board cell of kCell design pixels, and the camera takes half the height it
// shows, hence 400.
constexpr float kOrtho = 400.0f / L::kCell;  // the camera shows 800 design pixels
constexpr float kSwapTime = 0.2f;
constexpr float kFallSpeed = 12.0f;  // cells per second
constexpr float kBurstTime = 0.35f;

// Sorting orders of the demo board's layers.
enum Order {
    kBackground = -10,
    kSquare = 0,
    kLayer = 1,
    kBorder = 2,
    kJewel = 5,
    kClock = 6,
    kMark = 7,
    kCover = 8,
    kFx = 20
};

// Puts the middle of the 480 x 800 screen at the origin and turns y upward. Pixel (240, 400) gives
// (0, 0), and one kCell further right gives x = 1.
Vec3 WorldOfPixel(float px, float py) {
    return {(px - 240.0f) / L::kCell, (400.0f - py) / L::kCell, 0};
}
// Design pixels (top-left origin, y down) to canvas units (centre origin, y up).
Vec2 Canvas(float px, float py) {
    return {px - 240.0f, 400.0f - py};
}

// What stands on a demo cell. colour -1: the magic jewel or the star.
struct Piece {
    int colour = 0;
    int power = 0;  // 0 plain, 1 bomb, 2 row lightning, 3 column lightning, 8 magic, 99 star
    bool clock = false;
};

// Colour is an array index for powers 0 to 3, so it must be a real colour there. The magic jewel
// and the star carry -1 and are answered by their power alone. An emptied cell (-2) must not be
// passed in.
std::string_view PictureOf(const Piece& p) {
    switch (p.power) {
        // clang-format off
        case 1: return n::kJewelBomb[p.colour];
        case 2: return n::kJewelRow[p.colour];
        case 3: return n::kJewelColumn[p.colour];
        case 8: return n::kJewelMagic;
        case 99: return n::kJewelStar;
        default: return n::kJewel[p.colour];
            // clang-format on
    }
}

Sprite& AddSprite(GameObject* parent, std::string name, std::string_view picture, Vec3 pos,
                  int order, Vec2 size = {0, 0}) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->transform.localPosition = pos;
    auto& s = o->AddComponent<Sprite>();
    s.SetPicture(picture);
    s.sortingOrder = order;
    s.size = size;
    return s;
}

// An unknown name gives 1 x 1, which keeps Fit from dividing by zero.
Vec2 PictureSize(std::string_view name) {
    if (const Picture* p = PictureBank::Get().Find(name)) return {float(p->w), float(p->h)};
    return {1, 1};
}

// Fits a picture into a box, keeping its shape.
Vec2 Fit(std::string_view name, float w, float h) {
    // The smaller ratio wins, so both sides stay within the box: 100 x 50 into 64 x 64 gives k =
    // 0.64 and 64 x 32. Small pictures are enlarged in the same way.
    Vec2 s = PictureSize(name);
    float k = std::min(w / s.x, h / s.y);
    return {s.x * k, s.y * k};
}

// A burst that grows and fades, then removes itself.
class DemoBurst : public Behaviour {
  public:
    float life = kBurstTime;
    float grow = 0.6f;
    void Update() override {
        age_ += Time::deltaTime;
        float t = Clamp01(age_ / life);
        // With grow 0.6 the scale runs from 0.7 to 1.3. Alpha falls slowly at first: halfway
        // through the life it is still 0.75.
        float s = Lerp(1.0f - grow * 0.5f, 1.0f + grow * 0.5f, t);
        gameObject().transform.localScale = {s, s, 1};
        if (auto* sp = gameObject().Get<Sprite>()) sp->color.a = 1.0f - t * t;
        Engine::Get().MarkChanged();
        if (age_ >= life) Destroy(&gameObject());
    }

  private:
    float age_ = 0;
};

// The demo's board: a full 7 x 9 grid. Tap a jewel, then a neighbour (or drag from one to
// the other) to swap them; a swap that makes no line slides back.
class DemoBoard : public Behaviour {
  public:
    static constexpr int W = L::kCols, H = L::kRows;

    // Must run before input is handled, since Select uses selection_. Deal comes first because
    // MakeJewel picks each picture from piece_.
    void Build() {
        Deal();
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                GameObject* cell = GameObject::Create("Cell", &gameObject());
                cell->transform.localPosition = {float(x), float(y), 0};
                auto& sq = cell->AddComponent<Sprite>();
                sq.SetPicture(n::kBoardSquare[(x + y) % 2 == 1 ? 0 : 1]);
                sq.sortingOrder = kSquare;
                // Jewels are drawn only inside these masks, so new ones waiting above the top row
                // stay unseen until they fall into a cell.
                cell->AddComponent<SpriteMask>();
                MakeJewel(x, y, float(y));
            }
        // Cells with mission layers, and the covers over some jewels.
        const std::array<std::array<int, 3>, 6> layers = {
            {{1, 3, 0}, {2, 3, 1}, {3, 3, 2}, {4, 3, 0}, {5, 3, 1}, {3, 5, 2}}};
        // The third number is a picture index and AddLayer takes a count from 1, so {3, 3, 2} asks
        // for 3 and gets kCellLayer[2]. Whatever the count, a layer is a single object and goes
        // with the first burst.
        for (auto& l : layers) layer_[l[0]][l[1]] = AddLayer(l[0], l[1], l[2] + 1);
        // The covers stand in the bottom row, where a jewel has nowhere to fall. IEFall does not
        // look at covers, so higher up a jewel could drop away from under one.
        cover_[1][0] = AddCover(1, 0, n::kCellLock);
        cover_[5][0] = AddCover(5, 0, n::kCellLock);
        cover_[3][0] = AddCover(3, 0, n::kCellIce);
        // The frame around the board.
        for (int x = 0; x < W; ++x) {
            AddPiece(n::kBorder[0], x, 0, n::kBorderOffset[0]);
            AddPiece(n::kBorder[1], x, H - 1, n::kBorderOffset[1]);
        }
        for (int y = 0; y < H; ++y) {
            AddPiece(n::kBorder[2], 0, y, n::kBorderOffset[2]);
            AddPiece(n::kBorder[3], W - 1, y, n::kBorderOffset[3]);
        }
        AddPiece(n::kCorner[0], 0, H - 1, n::kCornerOffset[0]);
        AddPiece(n::kCorner[1], W - 1, H - 1, n::kCornerOffset[1]);
        AddPiece(n::kCorner[2], 0, 0, n::kCornerOffset[2]);
        AddPiece(n::kCorner[3], W - 1, 0, n::kCornerOffset[3]);
        // A hint between two jewels and the selection frame, as play shows them.
        hint_ =
            &AddSprite(&gameObject(), "Hint", n::kHintArrow, {2.5f, 6, -0.5f}, kMark, {0.6f, 0.6f})
                 .gameObject();
        selection_ = &AddSprite(&gameObject(), "Selection", n::kSelection, {0, 0, -0.5f}, kMark)
                          .gameObject();
        selection_->SetActive(false);
    }

    // Remembers the cell of the press and acts on the release: on a neighbour it is a drag, on the
    // same cell a tap, elsewhere nothing. A press over the UI or off the board leaves pressed_.x
    // at -1, so its release is ignored.
    void Update() override {
        Camera* cam = Camera::main();
        if (!cam || busy_) return;
        if (Input::GetMouseButtonDown() && !Input::PointerOverUi())
            pressed_ = CellAt(cam, Input::mousePosition());
        if (!Input::GetMouseButtonUp() || pressed_.x < 0) return;
        Cell press = pressed_, release = CellAt(cam, Input::mousePosition());
        pressed_ = {-1, -1};
        if (release.x >= 0 && Neighbours(press, release)) {  // a drag onto a neighbour
            Select({-1, -1});
            StartSequence(IESwap(press, release));
        } else if (release.x == press.x && release.y == press.y) {
            // A tap beside the selection swaps; any other tap makes a new selection. The old cell
            // is copied first because Select overwrites selected_.
            if (selected_.x >= 0 && Neighbours(selected_, press)) {
                Cell from = selected_;
                Select({-1, -1});
                StartSequence(IESwap(from, press));
            } else {
                Select(press);
            }
        }
    }

    // A new hand of jewels with no line in it (Shuffle button).
    void Redeal() {
        // A running sequence works on the same tables, so a shuffle during it is dropped, not
        // postponed. Layers and covers are left as they are.
        if (busy_) return;
        Deal();
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                if (jewel_[x][y]) Destroy(jewel_[x][y]);
                MakeJewel(x, y, float(y));
            }
        Select({-1, -1});
    }

  private:
    struct Cell {
        int x = -1, y = -1;
    };

    // Exactly one step along one axis, so diagonals do not count. The no-cell value (-1, -1) is at
    // least two steps from any board cell and so is never a neighbour.
    static bool Neighbours(Cell a, Cell b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
    }

    Cell CellAt(Camera* cam, Vec2 px) const {
        Vec3 w = cam->ScreenToWorldPoint(px) - gameObject().WorldPosition();
        // Jewels are centred on whole numbers, so half a cell is added before rounding down: 2.4
        // gives column 2 and 2.6 gives 3. A plain cast would not do at the edge, where -0.7 must
        // become -1 and not 0.
        int x = int(std::floor(w.x + 0.5f)), y = int(std::floor(w.y + 0.5f));
        if (x < 0 || y < 0 || x >= W || y >= H) return {-1, -1};
        return {x, y};
    }

    bool Fixed(Cell c) const { return bool(cover_[c.x][c.y]); }

    // {-1, -1} clears the selection. A covered cell is turned into that, so tapping a locked jewel
    // also drops the earlier selection.
    void Select(Cell c) {
        if (c.x >= 0 && Fixed(c)) c = {-1, -1};  // a lock or ice holds its jewel
        selected_ = c;
        selection_->SetActive(c.x >= 0);
        if (c.x >= 0) selection_->transform.localPosition = {float(c.x), float(c.y), -0.5f};
    }

    // Every special once, the rest plain, then plain jewels re-rolled until no line is ready.
    void Deal() {
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) piece_[x][y] = {Random::Range(0, n::kColours), 0, false};
        int k = 0;
        for (int c = 0; c < n::kColours; ++c)
            for (int power : {1, 2, 3}) {
                // Counts cells from the top left, row by row, in whole numbers. For k = 3 it gives
                // 1 + 183 / 23 = 8, which is column 1 of the second row from the top, y = 7.
                int i = 1 + (k++ * 61) / 23;  // spread over the board
                piece_[i % W][H - 1 - i / W] = {c, power, false};
            }
        piece_[3][4] = {-1, 8, false};
        piece_[6][8] = {-1, 99, false};
        piece_[0][4].clock = true;
        // Specials keep their colour, so a line made of them alone could not be rolled away; the
        // guard ends the loop in such a case.
        for (int guard = 0; guard < 1000; ++guard) {
            auto lines = FindLines();
            if (lines.empty()) break;
            for (auto [x, y] : lines)
                if (piece_[x][y].power == 0) piece_[x][y].colour = Random::Range(0, n::kColours);
        }
    }

    // atY lets a jewel start above its cell while the tables already hold it at (x, y). jewel_ is
    // overwritten without destroying what was there, so the caller must have moved or destroyed
    // the old object. The clock is a child and travels with its jewel.
    void MakeJewel(int x, int y, float atY) {
        const Piece& p = piece_[x][y];
        Sprite& s = AddSprite(&gameObject(), "Jewel", PictureOf(p), {float(x), atY, -0.1f}, kJewel);
        s.mask = MaskInteraction::VisibleInsideMask;
        if (p.clock) {
            Sprite& c = AddSprite(&s.gameObject(), "Clock", n::kClockMark, {0, 0, -0.01f}, kClock);
            c.mask = MaskInteraction::VisibleInsideMask;
        }
        jewel_[x][y] = &s.gameObject();
    }

    Handle<GameObject> AddLayer(int x, int y, int layers) {
        return &AddSprite(&gameObject(), "Layer", n::kCellLayer[layers - 1],
                          {float(x), float(y), 0}, kLayer)
                    .gameObject();
    }

    Handle<GameObject> AddCover(int x, int y, std::string_view picture) {
        return &AddSprite(&gameObject(), "Cover", picture, {float(x), float(y), -0.3f}, kCover)
                    .gameObject();
    }

    void AddPiece(std::string_view picture, int x, int y, n::Offset off) {
        AddSprite(&gameObject(), "Border", picture, {float(x) + off.x, float(y) + off.y, 0},
                  kBorder);
    }

    // Drawn at z -1, in front of jewels (-0.1) and covers (-0.3). The board keeps no handle to it,
    // since DemoBurst destroys the object when its life is over.
    void Effect(std::string_view picture, Vec3 at, float size, float rotation = 0,
                float life = kBurstTime) {
        Sprite& s = AddSprite(&gameObject(), "Fx", picture, {at.x, at.y, -1}, kFx, {size, size});
        s.gameObject().transform.localRotation = rotation;
        s.gameObject().AddComponent<DemoBurst>().life = life;
    }

    // Cells of every line of three or more of one colour.
    std::set<std::pair<int, int>> FindLines() const {
        // A set, so a cell where a row and a column cross is burst once.
        std::set<std::pair<int, int>> out;
        // Walks one row or column and closes a run where the colour changes. The extra round at i
        // == len closes a run that reaches the edge, and testing i < len first keeps it from
        // reading past the board. For colours 2 2 2 5 the run closes at i = 3 and cells 0 to 2 go
        // in. Negative colours (magic, star, emptied) never form a line.
        auto run = [&](int x0, int y0, int dx, int dy, int len) {
            int start = 0;
            for (int i = 1; i <= len; ++i) {
                int c0 = piece_[x0 + dx * start][y0 + dy * start].colour;
                bool same = i < len && c0 >= 0 && piece_[x0 + dx * i][y0 + dy * i].colour == c0;
                if (same) continue;
                if (i - start >= 3 && c0 >= 0)
                    for (int j = start; j < i; ++j) out.insert({x0 + dx * j, y0 + dy * j});
                start = i;
            }
        };
        for (int y = 0; y < H; ++y) run(0, y, 1, 0, W);
        for (int x = 0; x < W; ++x) run(x, 0, 0, 1, H);
        return out;
    }

    // Slides the pictures of a and b into each other's cells.
    Seq IESlide(Cell a, Cell b) {
        Handle<GameObject> ja = jewel_[a.x][a.y], jb = jewel_[b.x][b.y];
        Vec3 pa{float(a.x), float(a.y), -0.1f}, pb{float(b.x), float(b.y), -0.1f};
        for (float t = 0; t < kSwapTime;) {
            co_await NextFrame();
            t += Time::deltaTime;
            float k = Clamp01(t / kSwapTime);
            // Eases in and out: a quarter of the time covers 0.156 of the way, half of it 0.5.
            k = k * k * (3 - 2 * k);
            if (ja) ja->transform.localPosition = Lerp(pa, pb, k);
            if (jb) jb->transform.localPosition = Lerp(pb, pa, k);
        }
        // The tables change only once the slide has ended. As pictures and pieces are exchanged
        // together, a second call with the same cells undoes the first.
        std::swap(jewel_[a.x][a.y], jewel_[b.x][b.y]);
        std::swap(piece_[a.x][a.y], piece_[b.x][b.y]);
    }

    // busy_ is set before the first wait and cleared after the last, so neither Update nor Redeal
    // touches the tables in between. A covered cell ends the swap before that, without a sound.
    Seq IESwap(Cell a, Cell b) {
        if (Fixed(a) || Fixed(b)) co_return;
        busy_ = true;
        PlaySound("click");
        co_await IESlide(a, b);
        // The pieces are already exchanged here, and the whole board is searched, not just the two
        // cells.
        if (FindLines().empty()) {
            co_await IESlide(a, b);  // no line: back to where they were
        } else {
            hint_->SetActive(false);
            co_await IEResolve();
        }
        busy_ = false;
    }

    // Bursts every line, peels layers and breaks covers, drops the columns and refills them,
    // and goes on while the falling jewels make new lines.
    Seq IEResolve() {
        for (;;) {
            auto lines = FindLines();
            if (lines.empty()) break;
            PlaySound("jewel_crash");
            for (auto [x, y] : lines) {
                Vec3 at{float(x), float(y), 0};
                // p refers into piece_, so power and colour must be read before the cell is
                // overwritten below. The power only picks a bigger effect: a bomb or lightning
                // clears no cells beyond the line.
                const Piece& p = piece_[x][y];
                switch (p.power) {
                    // clang-format off
                    case 1: Effect(n::kFxBoom, at, 3.0f, 0, 0.5f); break;
                    case 2: Effect(n::kFxArrow, at, 7.0f, 0, 0.4f); break;
                    case 3: Effect(n::kFxArrow, at, 9.0f, 90, 0.4f); break;
                    default: break;
                        // clang-format on
                }
                if (p.colour >= 0) Effect(n::kFxCrash[p.colour], at, 1.4f);
                Effect(n::kFxBurst, at, 1.2f);
                if (jewel_[x][y]) Destroy(jewel_[x][y]);
                jewel_[x][y] = nullptr;
                // Colour -2 is the mark IEFall takes for an empty cell; -1 would count as a magic
                // jewel or star and stay.
                piece_[x][y] = {-2, 0, false};
                if (layer_[x][y]) {
                    Destroy(layer_[x][y]);
                    layer_[x][y] = nullptr;
                    Effect(n::kFxParticleStar, at, 0.6f, 0, 0.5f);
                }
                if (cover_[x][y]) {
                    // The picture tells ice from a lock, so it has to be read before the cover is
                    // destroyed.
                    bool ice =
                        cover_[x][y]->Get<Sprite>()->picture == PictureBank::Get().Id(n::kCellIce);
                    Destroy(cover_[x][y]);
                    cover_[x][y] = nullptr;
                    Effect(ice ? n::kFxIceCrash : n::kFxLockCrash, at, 1.4f, 0, 0.5f);
                }
            }
            // The bursts live 0.35 to 0.5 seconds, so the fall begins while they are still fading.
            co_await Wait(0.25f);
            if (!self()) co_return;
            co_await IEFall();
        }
    }

    // Jewels fall to the lowest empty cells; new ones drop in from above the board.
    Seq IEFall() {
        struct Move {
            Handle<GameObject> obj;
            float from, to;
            int x;
        };
        std::vector<Move> moves;
        for (int x = 0; x < W; ++x) {
            // The lowest free row of the column. With rows 0 to 2 empty, the jewel of row 3 goes
            // to 0 and that of row 8 to 5; new ones then start at 9, 10 and 11 for rows 6, 7 and
            // 8. Rows left behind need no clearing, as a later jewel or a new one overwrites them.
            int to = 0;
            for (int y = 0; y < H; ++y) {
                if (piece_[x][y].colour == -2) continue;
                if (to != y) {
                    piece_[x][to] = piece_[x][y];
                    jewel_[x][to] = jewel_[x][y];
                    moves.push_back({jewel_[x][to], float(y), float(to), x});
                }
                ++to;
            }
            for (int y = to, k = 0; y < H; ++y, ++k) {
                piece_[x][y] = {Random::Range(0, n::kColours), 0, false};
                MakeJewel(x, y, float(H + k));
                moves.push_back({jewel_[x][y], float(H + k), float(y), x});
            }
        }
        float longest = 0;
        // All fall at the same speed, so the longest drop sets the time: 3 cells take 0.25
        // seconds. Shorter drops are held at their own row by the max below.
        for (auto& m : moves) longest = std::max(longest, (m.from - m.to) / kFallSpeed);
        for (float t = 0; t < longest;) {
            co_await NextFrame();
            t += Time::deltaTime;
            for (auto& m : moves) {
                if (!m.obj) continue;
                float y = std::max(m.to, m.from - t * kFallSpeed);
                m.obj->transform.localPosition = {float(m.x), y, -0.1f};
            }
        }
        for (auto& m : moves)
            if (m.obj) m.obj->transform.localPosition = {float(m.x), m.to, -0.1f};
    }

    void PlaySound(std::string_view name) {
        if (auto* src = gameObject().Get<AudioSource>()) src->PlayOneShot(name);
    }

    // The tables are indexed [column][row], with row 0 at the bottom. Matching reads piece_ only,
    // so moving a piece without its jewel_ entry would make the screen differ from the board in
    // play.
    Piece piece_[W][H];
    Handle<GameObject> jewel_[W][H];
    Handle<GameObject> layer_[W][H];
    Handle<GameObject> cover_[W][H];
    GameObject* selection_ = nullptr;
    GameObject* hint_ = nullptr;
    Cell selected_, pressed_;
    bool busy_ = false;
};

// A services card as the ad and review stand-ins put them up: drawn over everything, and a
// tap on it goes to it, not to the game (tapping it puts it away).
class DemoCard : public Behaviour {
  public:
    // The overlay list is given the address of a member of this component, so OnDestroy has to
    // take it off before that memory goes.
    void Awake() override {
        if (Services::Installed() && Services::Get().overlays)
            Services::Get().overlays->Attach(&card_);
    }
    void OnDestroy() override {
        if (Services::Installed() && Services::Get().overlays)
            Services::Get().overlays->Detach(&card_);
    }

  private:
    struct Card : OverlaySource {
        bool shown = true;
        OverlayRect rect{4, 750, 292, 46};
        void Update(float) override {}
        void AddCards(std::vector<OverlayCard>& out) const override {
            if (!shown) return;
            OverlayCard c;
            c.kind = OverlayKind::Toast;
            c.title = "Velmora demo";
            c.body = "Tap a jewel, then a neighbour";
            c.rect = rect;
            out.push_back(c);
        }
        bool OnTap(float x, float y) override {
            // Returning true claims the tap. Once put away, the card neither draws nor claims
            // taps, although it stays attached.
            if (!shown || !rect.Contains(x, y)) return false;
            shown = false;
            Log::Line("demo: card put away");
            return true;
        }
    } card_;
};

// Rectangles of the screen the gallery fills, in design pixels.
struct Area {
    float x, y, w, h;
};

// Lays every picture nobody else shows into tiles over the gallery areas, as big as fit.
void Gallery(GameObject* canvas, const std::vector<std::string_view>& names,
             const std::vector<Area>& areas) {
    float tile = 64;
    // Counts whole tiles per area. With the three areas passed below, 64 gives 6 + 6 + 12 = 24
    // tiles, and more names than that shrink the tile step by step. At 12 it stops, and names that
    // still have no place are left out.
    auto capacity = [&](float t) {
        int c = 0;
        for (auto& a : areas) c += int(a.w / t) * int(a.h / t);
        return c;
    };
    while (tile > 12 && capacity(tile) < int(names.size())) tile -= 1;
    size_t i = 0;
    for (auto& a : areas) {
        int cols = int(a.w / tile), rows = int(a.h / tile);
        float padX = (a.w - cols * tile) * 0.5f, padY = (a.h - rows * tile) * 0.5f;
        for (int r = 0; r < rows && i < names.size(); ++r)
            for (int c = 0; c < cols && i < names.size(); ++c, ++i) {
                float px = a.x + padX + (c + 0.5f) * tile, py = a.y + padY + (r + 0.5f) * tile;
                ui::Image(canvas, "Tile", n::kWhite, Canvas(px, py), {tile - 2, tile - 2},
                          {0, 0, 0, 0.28f});
                ui::Image(canvas, std::string(names[i]), names[i], Canvas(px, py),
                          Fit(names[i], tile - 6, tile - 6));
            }
    }
}

void BuildDemoScene() {
    // The demo shows everything, so everything is painted now.
    art::PaintAll(PictureBank::Get());
    std::set<std::string_view> shown;
    // Hands the name back so that it can wrap an argument: a picture is drawn and kept out of the
    // gallery in one step.
    auto use = [&](std::string_view name) {
        shown.insert(name);
        return name;
    };

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform.localPosition = {0, 0, -10};
    auto& cam = camObj->AddComponent<Camera>();
    cam.orthographicSize = kOrtho;
    cam.background = {0.05f, 0.04f, 0.1f, 1};

    AddSprite(nullptr, "Background", use(n::kBgPlay[0]), {0, 0, 5}, kBackground,
              {480 / L::kCell, 800 / L::kCell});

    GameObject* boardObj = GameObject::Create("Board");
    // The board's origin is the centre of its bottom left cell, hence half a cell in from the left
    // and kRows - 0.5 cells down from the top. CellAt relies on this.
    boardObj->transform.localPosition =
        WorldOfPixel(L::kLeft + L::kCell * 0.5f, L::kTop + L::kCell * (L::kRows - 0.5f));
    auto& board = boardObj->AddComponent<DemoBoard>();
    boardObj->AddComponent<AudioSource>();
    board.Build();
    Handle<DemoBoard> boardHandle(&board);
    // The board draws these itself, so here they are only entered in shown.
    for (auto names : {n::kJewel, n::kJewelBomb, n::kJewelRow, n::kJewelColumn, n::kFxCrash})
        for (int c = 0; c < n::kColours; ++c) use(names[c]);
    for (auto s : {n::kJewelMagic, n::kJewelStar, n::kClockMark, n::kCellLock, n::kCellIce,
                   n::kHintArrow, n::kSelection, n::kFxBurst, n::kFxBoom, n::kFxArrow,
                   n::kFxParticleStar, n::kFxIceCrash, n::kFxLockCrash})
        use(s);
    for (auto s : n::kBoardSquare) use(s);
    for (auto s : n::kCellLayer) use(s);
    for (auto s : n::kBorder) use(s);
    for (int i = 0; i < 4; ++i) use(n::kCorner[i]);
    // Effects burst and vanish on the board; the gallery keeps one of each in view.
    for (auto s : {n::kFxBurst, n::kFxBoom, n::kFxArrow, n::kFxParticleStar, n::kFxIceCrash,
                   n::kFxLockCrash})
        shown.erase(s);
    for (int c = 0; c < n::kColours; ++c) shown.erase(n::kFxCrash[c]);

    GameObject* canvas = ui::CanvasRoot("Canvas", 10);

    // The play screen's top bar: score plate, time and energy bars, level and pause.
    ui::Image(canvas, "Plate", use(n::kHudPlate), Canvas(72, 34), {136, 56});
    ui::Text(canvas, "ScoreCaption", "SCORE", Canvas(72, 20), {120, 20}, 14, {1, 0.9f, 0.6f, 1})
        .bold = true;
    UiText& score = ui::Text(canvas, "Score", "12 340", Canvas(72, 44), {120, 30}, 24);
    score.bold = true;
    score.outline = {0.15f, 0.05f, 0.2f, 1};
    Vec2 barSize = Fit(n::kTimeBarFrame, 220, 22);
    float barX = 148 + 220 * 0.5f;
    ui::Image(canvas, "TimeFrame", use(n::kTimeBarFrame), Canvas(barX, 20), barSize);
    // The inset is in pixels of the frame picture and is scaled with it: a frame drawn at half its
    // width has half the inset.
    float inset = n::kBarInset * barSize.x / PictureSize(n::kTimeBarFrame).x;
    Vec2 fillSize = Fit(n::kTimeBarFill, barSize.x - 2 * inset, barSize.y);
    auto& timeFill = ui::Image(canvas, "TimeFill", use(n::kTimeBarFill),
                               Canvas(148 + inset + fillSize.x * 0.5f, 20), fillSize);
    timeFill.fillAmount = 0.35f;
    ui::Image(canvas, "TimeWarning", use(n::kTimeBarWarning), Canvas(barX, 20), barSize,
              {1, 1, 1, 0.7f});
    Vec2 energySize = Fit(n::kEnergyBarFrame, 220, 22);
    ui::Image(canvas, "EnergyFrame", use(n::kEnergyBarFrame), Canvas(barX, 48), energySize);
    float einset = n::kBarInset * energySize.x / PictureSize(n::kEnergyBarFrame).x;
    Vec2 efill = Fit(n::kEnergyBarFill, energySize.x - 2 * einset, energySize.y);
    ui::Image(canvas, "EnergyFill", use(n::kEnergyBarFill),
              Canvas(148 + einset + efill.x * 0.5f, 48), efill)
        .fillAmount = 0.7f;
    ui::Text(canvas, "Level", "Level 12", Canvas(418, 16), {110, 22}, 16, {1, 1, 1, 1},
             TextAlign::Right)
        .bold = true;
    ui::Button(canvas, "Pause", use(n::kButtonPause), Canvas(398, 46), {34, 34},
               [] { Log::Line("demo: pause"); });
    ui::Button(canvas, "Hint", use(n::kButtonHint), Canvas(440, 46), {34, 34},
               [] { Log::Line("demo: hint"); });

    // Buttons with labels (pressed: smaller and darker while the finger is on them).
    auto go = [](const char* scene) {
        // Captures only the pointer, so the name must outlive the button, as the string literals
        // passed below do.
        return [scene] {
            if (Engine::Get().HasScene(scene))
                Engine::Get().LoadScene(scene);
            else
                Log::Line(std::string("demo: no scene ") + scene);
        };
    };
    ui::Button(canvas, "Home", use(n::kButtonGreen), Canvas(84, 500), {148, 48}, go("HomeScene"),
               "Home", 22);
    ui::Button(canvas, "Map", use(n::kButtonBlue), Canvas(240, 500), {148, 48}, go("MapScene"),
               "Map", 22);
    ui::Button(
        canvas, "Shuffle", use(n::kButtonOrange), Canvas(396, 500), {148, 48},
        [boardHandle] {
            if (boardHandle) boardHandle->Redeal();
        },
        "Shuffle", 22);

    // A scroll container of the scenery pictures, with its scroll bar.
    const std::vector<std::string_view> scenery = {n::kBgPlay[0], n::kBgPlay[1], n::kBgPlay[2],
                                                   n::kBgPlay[3], n::kBgHome,    n::kBgLoading,
                                                   n::kBgMap,     n::kSplash};
    constexpr float viewX = 300, viewY = 530, viewW = 164, viewH = 264, thumbW = 76, thumbH = 126,
                    gap = 4;
    GameObject* list = GameObject::Create("Scenery", canvas);
    list->transform.localPosition = {Canvas(viewX + viewW / 2, viewY + viewH / 2).x,
                                     Canvas(viewX + viewW / 2, viewY + viewH / 2).y, 0};
    ui::Image(list, "Back", n::kWhite, {0, 0}, {viewW, viewH}, {0, 0, 0, 0.35f});
    GameObject* content = GameObject::Create("Content", list);
    // Two pictures to a row, rounded up: 8 pictures give 4 rows.
    int rows = int((scenery.size() + 1) / 2);
    for (size_t i = 0; i < scenery.size(); ++i) {
        // The columns sit at x = -40 and 40. The first row is centred at 132 - 4 - 63 = 65, and
        // each further row lies 130 lower.
        float cx = (i % 2 == 0 ? -1.0f : 1.0f) * (thumbW + gap) * 0.5f;
        float cy = viewH * 0.5f - gap - thumbH * 0.5f - float(i / 2) * (thumbH + gap);
        ui::Image(content, std::string(scenery[i]), use(scenery[i]), {cx, cy},
                  Fit(scenery[i], thumbW, thumbH));
    }
    GameObject* barObj = GameObject::Create("ScrollBar", canvas);
    Vec2 barAt = Canvas(viewX + viewW + 7, viewY + viewH / 2);
    barObj->transform.localPosition = {barAt.x, barAt.y, 0};
    auto& bar = barObj->AddComponent<ScrollBar>();
    bar.size = {8, viewH};
    // The handle is the visible share of the content: 264 of 4 * 130 + 4 = 524, about half. The
    // same sum is given to contentHeight, and the two must stay equal.
    bar.handle = viewH / (rows * (thumbH + gap) + gap);
    auto& scroll = list->AddComponent<ScrollRect>();
    scroll.content = content;
    scroll.viewSize = {viewW, viewH};
    scroll.contentHeight = rows * (thumbH + gap) + gap;
    scroll.bar = &bar;

    // Everything else, in the order the painters make it.
    std::vector<std::string_view> rest;
    // Has to come after the last use() call, or the gallery would repeat a picture already on
    // screen.
    for (auto name : art::AllPictureNames())
        if (!shown.count(name)) rest.push_back(name);
    Gallery(canvas, rest, {{2, 72, 82, 398}, {396, 72, 82, 398}, {0, 528, 296, 220}});
    GameObject::Create("Card")->AddComponent<DemoCard>();

    // Without the clip in the bank, no music object is made.
    if (SoundBank::Get().Id("music_play") >= 0) {
        GameObject* music = GameObject::Create("Music");
        auto& src = music->AddComponent<AudioSource>();
        src.SetClip("music_play");
        src.loop = true;
        src.Play();
    }
}

}  // namespace

// Hands over the builder under the name that HasScene and LoadScene are asked for.
void RegisterDemoScene() {
    Engine::Get().RegisterScene("DemoScene", BuildDemoScene);
}

}  // namespace velmora
