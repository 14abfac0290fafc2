#include "play/KeyboardPlay.h"

#include <string>

#include "art/ArtNames.h"
#include "board/BoardGrid.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/Engine.h"
#include "platform/input/FocusRing.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"

namespace velmora {

namespace {
constexpr int kCursorOrder = 16;                       // over the selection highlight
constexpr Color kCursorColour{0.35f, 0.95f, 1.0f, 1};  // cyan, unlike the gold selection
constexpr float kCursorSize = 1.16f;

bool HasCell(int x, int y) {
    GribManager* gm = GribManager::cell;
    return BoardGrid<int>::Inside(x, y) && gm && gm->GribCell(x, y);
}

bool HasJewel(int x, int y) {
    JewelSpawner* sp = JewelSpawner::spawn;
    return BoardGrid<int>::Inside(x, y) && sp && sp->JewelGrib(x, y);
}

// The selected jewel's cell, when the play controller holds a jewel as its selection.
bool SelectedCell(const GameController& gc, int& x, int& y) {
    GameObject* p = gc.Pointer.get();
    JewelObj* j = p ? p->Get<JewelObj>() : nullptr;
    if (!j || p->name.find("Jewel") == std::string::npos) return false;
    x = int(j->jewel.JewelPosition.x + 0.5f);
    y = int(j->jewel.JewelPosition.y + 0.5f);
    return true;
}
}  // namespace

KeyboardPlay& KeyboardPlay::Install() {
    FocusRing::Install();
    if (keys) return *keys;
    GameObject* o = GameObject::Create("KeyboardPlay");
    KeyboardPlay& k = o->AddComponent<KeyboardPlay>();
    return k;
}

void KeyboardPlay::Awake() {
    if (keys && keys != this) {
        Destroy(&gameObject());
        return;
    }
    keys = this;
    Engine::Get().DontDestroyOnLoad(&gameObject());
    FocusRing::worldTakesKeys = [] { return keys && keys->BoardTakesKeys(); };
}

void KeyboardPlay::OnDestroy() {
    if (keys == this) keys = nullptr;
}

Vec2 KeyboardPlay::CellWorld(int x, int y) const {
    JewelSpawner* sp = JewelSpawner::spawn;
    Vec3 origin = sp && sp->JewelParent ? sp->JewelParent->WorldPosition() : Vec3{};
    return {origin.x + float(x), origin.y + float(y)};
}

bool KeyboardPlay::BoardTakesKeys() const {
    GameController* gc = GameController::action;
    Camera* cam = Camera::main();
    if (!gc || !gc->isActiveAndEnabled() || !cam || !JewelSpawner::spawn) return false;
    // A panel lays its cover over the board: then its buttons have the keys.
    Vec2 centre = CellWorld(BoardGrid<int>::W / 2, BoardGrid<int>::H / 2);
    return Input::WidgetAt(Screen::ToCanvas(cam->WorldToScreenPoint(Vec3(centre)))) == nullptr;
}

void KeyboardPlay::Update() {
    GameController* gc = GameController::action;
    if (game_.get() != gc) {
        // A new board: the cursor starts in its middle, hidden until a key is used.
        game_ = gc;
        cursorX = kStartX;
        cursorY = kStartY;
        shown_ = false;
        cursor_.reset();
    }
    if (!gc) return;
    SnapToCell();
    if (Input::GetMouseButtonDown() && !busy_) shown_ = false;  // the finger again
    if (Input::GetKeyDown(Key::P) && !PressButton("Pause")) PressButton("Resume");
    if (Input::GetKeyDown(Key::H)) PressButton("Hint");
    // Whether the board has the keys walks every widget on screen: asked only when one of its
    // keys is pressed.
    const bool boardKey = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                          Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right) ||
                          Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down);
    if (!boardKey) return;
    FocusRing* ring = FocusRing::ring;
    if ((ring && ring->HasFocus()) || !BoardTakesKeys()) return;
    BoardKeys();
}

void KeyboardPlay::SnapToCell() {
    // A board with holes in the middle: the cursor stands on the nearest cell instead.
    if (HasCell(cursorX, cursorY)) return;
    const int cx = cursorX, cy = cursorY;
    int best = -1;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = 0; y < BoardGrid<int>::H; ++y) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (HasCell(x, y) && (best < 0 || d < best)) {
                best = d;
                cursorX = x;
                cursorY = y;
            }
        }
}

void KeyboardPlay::BoardKeys() {
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) return Select();
    if (Input::GetKeyDown(Key::Left)) return Arrow(-1, 0);
    if (Input::GetKeyDown(Key::Right)) return Arrow(1, 0);
    if (Input::GetKeyDown(Key::Up)) return Arrow(0, 1);
    if (Input::GetKeyDown(Key::Down)) return Arrow(0, -1);
}

void KeyboardPlay::Arrow(int dx, int dy) {
    shown_ = true;
    if (busy_) return;
    GameController& gc = *GameController::action;
    if (int sx, sy; SelectedCell(gc, sx, sy)) {
        // The swap: press the neighbour, as the second touch of "tap, then tap beside it".
        cursorX = sx;
        cursorY = sy;
        if (HasJewel(sx + dx, sy + dy)) StartSequence(IEPressCell(sx + dx, sy + dy));
        return;
    }
    // Over holes to the next cell in that direction; at the edge the cursor stays.
    for (int x = cursorX + dx, y = cursorY + dy; BoardGrid<int>::Inside(x, y); x += dx, y += dy)
        if (HasCell(x, y)) {
            cursorX = x;
            cursorY = y;
            return;
        }
}

void KeyboardPlay::Select() {
    shown_ = true;
    if (busy_) return;
    GameController& gc = *GameController::action;
    if (int sx, sy; SelectedCell(gc, sx, sy)) {
        // Letting go leaves the state every swap attempt leaves: no selection, no highlight.
        gc.Pointer.reset();
        gc.Selected.reset();
        if (gc.Selector) gc.Selector->SetActive(false);
        if (sx == cursorX && sy == cursorY) return;
    }
    StartSequence(IEPressCell(cursorX, cursorY));
}

// A finger on the cell: down, one held frame (in which the play controller selects or
// swaps), up.
Seq KeyboardPlay::IEPressCell(int x, int y) {
    Camera* cam = Camera::main();
    if (!cam) co_return;
    busy_ = true;
    const Vec2 px = cam->WorldToScreenPoint(Vec3(CellWorld(x, y)));
    Input::PushDown(px);
    co_await NextFrame();  // the frame the finger goes down
    co_await NextFrame();  // the frame it is held
    Input::PushUp(px);
    co_await NextFrame();  // the frame it comes up
    busy_ = false;
}

bool KeyboardPlay::PressButton(const char* name) const {
    FocusRing* ring = FocusRing::ring;
    if (!ring) return false;
    for (const auto& t : ring->Targets())
        if (t.button && t.button->owner()->name == name) {
            t.button->Click();
            return true;
        }
    return false;
}

void KeyboardPlay::LateUpdate() {
    PlaceCursor();
}

void KeyboardPlay::PlaceCursor() {
    const bool show =
        shown_ && GameController::action && BoardTakesKeys() && HasCell(cursorX, cursorY);
    if (!cursor_ && show) {
        // The cursor belongs to the play scene and leaves with it.
        GameObject* o = GameObject::Create("KeyboardCursor");
        Sprite& s = o->AddComponent<Sprite>();
        s.SetPicture(art::names::kSelection);
        s.color = kCursorColour;
        s.sortingOrder = kCursorOrder;
        s.size = {kCursorSize, kCursorSize};
        cursor_ = o;
    }
    GameObject* o = cursor_.get();
    if (!o) return;
    if (o->activeSelf() != show) o->SetActive(show);
    if (!show) return;
    Vec2 p = CellWorld(cursorX, cursorY);
    o->transform.localPosition = {p.x, p.y, -0.6f};
}

}  // namespace velmora
