/*
 * Builds a scene once through BuildPlayFrame; callers then run Animate before each draw to move
 * it. The three Add helpers each create one object and return its component, so the builder can
 * adjust it or keep its address. PlayFrame carries raw pointers to objects it does not own.
 * BuildPlayFrame resets the engine and paints into the shared picture bank, so use one scene at a
 * time and carry no pointer across a rebuild.
 */
#pragma once
// A play-like frame for the drawing benchmarks: a background, 63 cells with their masks and
// frame, 63 jewels (some of them falling), bursting effects that grow and turn every frame,
// and the top bar's plate, texts, bars and buttons. No window system: the browser's benchmark
// builds it too.
#include <cmath>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"

namespace velmora::bench {
namespace n = art::names;

// falling gets 18 jewels (columns 2 and 5, nine rows each) and effects gets six. Both pointers
// stay null until the scene is built, and Animate writes through clock without a check.
struct PlayFrame {
    std::vector<GameObject*> falling;
    std::vector<GameObject*> effects;
    UiText* clock = nullptr;
    Sprite* background = nullptr;
};

// The position is local to the parent; a null parent, as for the background, keeps the sprite
// independent of the board.
inline Sprite& AddSprite(GameObject* parent, std::string_view picture, Vec3 at, int order) {
    GameObject* o = GameObject::Create("S", parent);
    o->transform.localPosition = at;
    auto& s = o->AddComponent<Sprite>();
    s.SetPicture(picture);
    s.sortingOrder = order;
    return s;
}

inline UiImage& AddImage(GameObject* parent, std::string_view picture, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create("I", parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto& i = o->AddComponent<UiImage>();
    i.SetPicture(picture);
    i.size = size;
    return i;
}

inline UiText& AddText(GameObject* parent, std::string text, Vec2 at, float px) {
    GameObject* o = GameObject::Create("T", parent);
    o->transform.localPosition = {at.x, at.y, 0};
    auto& t = o->AddComponent<UiText>();
    t.text = std::move(text);
    t.size = {200, 40};
    t.fontSize = px;
    t.bold = true;
    t.outline = {0.1f, 0, 0.2f, 1};
    return t;
}

inline PlayFrame BuildPlayFrame() {
    Engine::Reset();
    Log::SetEcho(false);
    Headless::Init(480, 800);
    art::PaintAll(PictureBank::Get());
    PlayFrame f;
    GameObject* cam = GameObject::Create("Camera");
    // Orthographic size is half the view height in world units: 400 / 68 is about 5.88, so 800
    // pixels span 11.76 units and one unit is one cell.
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>().orthographicSize =
        400.0f / 68.0f;  // a 68-pixel cell, as on a phone
    f.background = &AddSprite(nullptr, n::kBgPlay[1], {0, 0, 5}, -10);
    f.background->size = {480 / 68.0f, 800 / 68.0f};
    GameObject* board = GameObject::Create("Board");
    // Cells sit on whole numbers, so columns 0 to 6 land on world x -3 to 3, centred on the
    // camera.
    board->transform.localPosition = {-3, -4.5f, 0};
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            Sprite& cell =
                AddSprite(board, n::kBoardSquare[(x + y) % 2], {float(x), float(y), 0}, 0);
            cell.gameObject().AddComponent<SpriteMask>();
            // A fixed formula gives the same board on each build: x 0, y 3 gives 9, a row jewel; x
            // 1, y 1 gives 10, a bomb; x 2, y 0 gives 3, a plain jewel with picture 2.
            int kind = (x * 7 + y * 3) % 11;
            std::string_view pic = kind == 9    ? n::kJewelRow[x % 7]
                                   : kind == 10 ? n::kJewelBomb[y % 7]
                                                : n::kJewel[(x + 2 * y) % 7];
            Sprite& j = AddSprite(board, pic, {float(x), float(y), -0.1f}, 5);
            // Jewels show only over the cells' masks, so one crossing the first or last row is
            // clipped at the board's edge.
            j.mask = MaskInteraction::VisibleInsideMask;
            if (x == 2 || x == 5) f.falling.push_back(&j.gameObject());
        }
    for (int x = 0; x < 7; ++x) {
        AddSprite(board, n::kBorder[0], {float(x), -0.5f, 0}, 2);
        AddSprite(board, n::kBorder[1], {float(x), 8.5f, 0}, 2);
    }
    for (int y = 0; y < 9; ++y) {
        AddSprite(board, n::kBorder[2], {-0.5f, float(y), 0}, 2);
        AddSprite(board, n::kBorder[3], {6.5f, float(y), 0}, 2);
    }
    for (int i = 0; i < 4; ++i)
        AddSprite(board, n::kCorner[i], {i % 2 ? 6.5f : -0.5f, i < 2 ? 8.5f : -0.5f, 0}, 2);
    AddSprite(board, n::kCellLock, {1, 0, -0.3f}, 8);
    AddSprite(board, n::kCellIce, {4, 0, -0.3f}, 8);
    for (int i = 0; i < 6; ++i) {
        // Even values of i index kFxCrash directly, so entries 0, 2 and 4 are used and the array
        // needs at least five.
        Sprite& fx = AddSprite(board, i % 2 ? n::kFxBurst : n::kFxCrash[i], {float(i), 4, -1}, 20);
        f.effects.push_back(&fx.gameObject());
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>().sortingOrder = 10;
    AddImage(canvas, n::kHudPlate, {-160, 360}, {140, 60});
    AddText(canvas, "12 340", {-160, 352}, 26);
    AddImage(canvas, n::kTimeBarFrame, {40, 372}, {240, 24});
    AddImage(canvas, n::kTimeBarFill, {40, 372}, {228, 16}).fillAmount = 0.6f;
    AddImage(canvas, n::kEnergyBarFrame, {40, 342}, {240, 24});
    AddImage(canvas, n::kEnergyBarFill, {40, 342}, {228, 16}).fillAmount = 0.3f;
    AddImage(canvas, n::kButtonPause, {200, 360}, {56, 56});
    AddImage(canvas, n::kButtonHint, {200, -340}, {72, 72});
    AddImage(canvas, n::kMissionIcon[0], {-180, -340}, {56, 56});
    AddText(canvas, "x 12", {-110, -340}, 24);
    f.clock = &AddText(canvas, "4:30", {40, 320}, 20);
    Engine::Get().Frame(1.0f / 60);
    return f;
}

// One frame of motion: two columns fall, the effects grow and turn; the clock text changes
// once a second as it does in play.
inline void Animate(PlayFrame& f, int frame) {
    // t climbs from 0 to 59/60 and drops back, so frame 30 gives scale 1.3 and 180 degrees.
    float t = float(frame % 60) / 60.0f;
    // The remainder keeps y below 9: 8.9 + 0.2 = 9.1 wraps to 0.1.
    for (auto* o : f.falling)
        o->transform.localPosition.y = std::fmod(o->transform.localPosition.y + 0.2f, 9.0f);
    for (auto* o : f.effects) {
        o->transform.localScale = {0.8f + t, 0.8f + t, 1};
        o->transform.localRotation = 360 * t;
    }
    // Seconds stay within 10 to 59, so they need no zero padding: frame 60 gives 4:11, frame 3600
    // gives 3:20.
    if (frame % 60 == 0)
        f.clock->text =
            std::to_string(4 - (frame / 3600) % 5) + ":" + std::to_string(10 + (frame / 60) % 50);
}

}  // namespace velmora::bench
