#include "scenes/MapScene.h"

#include <cmath>
#include <memory>

#include "art/Art.h"
#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "progress/ButtonActionController.h"
#include "progress/CameraMovement.h"
#include "progress/CameraResolution.h"
#include "progress/DataLoader.h"
#include "progress/Map.h"
#include "progress/MapContainer.h"
#include "progress/MapPositions.h"
#include "progress/MapScenery.h"
#include "progress/UiKit.h"
#include "progress/WorldText.h"
#include "scenes/PersistentObjects.h"
#include "services/ControlRate.h"

namespace velmora {

namespace {
namespace n = art::names;

GameObject* LevelButton(GameObject* parent) {
    GameObject* b = GameObject::Create("Map", parent);
    b->AddComponent<BoxCollider2D>().size = {0.56f, 0.56f};
    GameObject* pic = GameObject::Create("Picture", b);
    pic->transform.localScale = {Map::SCALE, Map::SCALE, 1};
    auto& s = pic->AddComponent<Sprite>();
    s.size = {1.3f, 1.3f};
    s.sortingOrder = 2;
    GameObject* number = GameObject::Create("Number", b);
    number->transform.localPosition = {0, 0.02f, 0};
    auto& label = number->AddComponent<WorldText>();
    label.fontSize = 17;
    for (int stars = 1; stars <= 3; ++stars) {
        GameObject* badge = GameObject::Create("Stars" + std::to_string(stars), b, false);
        badge->transform.localPosition = {0, -0.36f, 0};
        badge->transform.localScale = {0.6f, 0.6f, 1};
        auto& bs = badge->AddComponent<Sprite>();
        bs.SetPicture(n::kStarBadge[stars]);
        bs.sortingOrder = 3;
    }
    // Child 5: the hard-level mark at the disc's upper right, shown by Map::SetMapInfo.
    GameObject* hard = GameObject::Create("Hard", b, false);
    hard->transform.localPosition = {0.21f, 0.21f, 0};
    hard->transform.localScale = {0.8f, 0.8f, 1};
    auto& hs = hard->AddComponent<Sprite>();
    hs.SetPicture(n::kMapHardBadge);
    hs.sortingOrder = 3;
    b->AddComponent<Map>();
    return b;
}

// The landscape under the path: tiles of the map picture, and stepping stones between
// neighbouring levels so the buttons read as one winding road.
void BuildLandscape(const std::vector<Vec2>& pos) {
    GameObject* land = GameObject::Create("Landscape");
    auto& scenery = land->AddComponent<MapScenery>();
    const int tile = PictureBank::Get().Id(n::kBgMap);
    const float tileH = 8.0f;
    for (float y = -8.0f; y < 185.0f; y += tileH) {
        GameObject* t = GameObject::Create("Tile", scenery.BandAt(y));
        t->transform.localPosition = {0, y, 2};
        auto& s = t->AddComponent<Sprite>();
        s.SetPicture(tile);
        s.size = {5.6f, tileH};
        s.sortingOrder = -10;
    }
    // The road: one sandy band from each level to the next, under the buttons. (A darker
    // edge band read better but doubled what a scrolling frame has to redraw.)
    const int white = PictureBank::Get().Id(n::kWhite);
    struct Band {
        float width;
        Color color;
        int order;
    };
    const Band bands[] = {{0.18f, {0.97f, 0.86f, 0.6f, 1.0f}, -5}};
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        Vec2 a = pos[i], b = pos[i + 1];
        Vec2 d = b - a;
        float length = d.Length();
        if (length <= 0) continue;
        for (const Band& band : bands) {
            GameObject* seg = GameObject::Create("Segment", scenery.BandAt((a.y + b.y) / 2));
            seg->transform.localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 1};
            seg->transform.localRotation = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
            auto& s = seg->AddComponent<Sprite>();
            s.SetPicture(white);
            s.size = {length + band.width * 0.5f, band.width};
            s.color = band.color;
            s.sortingOrder = band.order;
        }
    }
}

std::shared_ptr<Clip> PopUpClip() {
    auto clip = std::make_shared<Clip>();
    clip->name = "PopUp";
    clip->length = 0.25f;
    clip->Add("", AnimProp::ScaleX, {{0, 0.6f}, {0.17f, 1.06f}, {0.25f, 1}}, true);
    clip->Add("", AnimProp::ScaleY, {{0, 0.6f}, {0.17f, 1.06f}, {0.25f, 1}}, true);
    return clip;
}

std::shared_ptr<Clip> StarPointClip() {
    auto clip = std::make_shared<Clip>();
    clip->name = "StarPoint";
    clip->length = 1.0f;
    clip->loop = true;
    clip->Add("", AnimProp::PosY, {{0, 0.619f}, {0.5f, 0.74f}, {1.0f, 0.619f}}, true);
    return clip;
}

GameObject* BuildPopUp(GameObject* canvas, CameraMovement& cam) {
    GameObject* pop = GameObject::Create("PopUp", canvas, false);
    // Taller at the top than the content below needs: the level number sits inside the
    // card, above the stars.
    ui::Image(pop, "Panel", n::kPopup, {0, 30}, {400, 380});
    for (int i = 1; i <= 3; ++i)
        ui::Image(pop, "Star" + std::to_string(i), n::kStarBigOff,
                  {float(i - 2) * 92, i == 2 ? 92.0f : 78.0f}, {80, 80});
    ui::Text(pop, "Score", "0", {0, -12}, {300, 40}, 30, {0.45f, 0.22f, 0.08f, 1}).bold = true;
    auto& level = ui::Text(pop, "Level", "01", {0, 172}, {200, 50}, 40);
    level.bold = true;
    level.outline = {0.3f, 0.1f, 0.0f, 1};
    CameraMovement* c = &cam;
    Handle<CameraMovement> h(c);
    ui::Text(pop, "BestCaption", "Best score", {0, 22}, {300, 30}, 20, {0.5f, 0.35f, 0.25f, 1});
    ui::Button(
        pop, "Play", n::kButtonGreen, {0, -100}, {200, 70},
        [h] {
            if (h) h->ArcadeScene();
        },
        "Play", 30);
    // Inside the card's corner, clear of the level number and the stars.
    ui::Button(pop, "Close", n::kButtonClose, {150, 170}, {64, 64}, [h] {
        if (h) h->UnfreezeMap();
    });
    // A hard level's title sits between two of its marks (shown by PopUpShow).
    for (float side : {-1.0f, 1.0f})
        ui::Image(pop, side < 0 ? "HardLeft" : "HardRight", n::kMapHardBadge, {side * 92, 136},
                  {44, 44})
            .owner()
            ->SetActive(false);
    pop->AddComponent<Animator>().AddClip(PopUpClip());
    return pop;
}
}  // namespace

void BuildMapScene() {
    // The loading panel's backdrop and the level card, given back after the loading screen and
    // on the home screen, are painted again side by side rather than one after the other as
    // the scene asks for them: the frame that builds the map waits for the slower only.
    art::PaintAgainTogether(PictureBank::Get(), {n::kBgLoading, n::kPopup});
    CreatePersistentObjects();
    const std::vector<Vec2>& positions = MapPositions::Table();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform.localPosition = {0, 0, -10};
    auto& camera = camObj->AddComponent<Camera>();
    camera.orthographicSize = 4.0f;
    camera.background = {0.36f, 0.62f, 0.35f, 1};
    camObj->AddComponent<CameraResolution>();
    auto& cam = camObj->AddComponent<CameraMovement>();

    BuildLandscape(positions);
    GameObject* mapParent = GameObject::Create("Maps");

    GameObject* marker = GameObject::Create("StarPoint");
    marker->transform.localPosition = {0.95f, -3.352f, -0.2f};
    GameObject* pin = GameObject::Create("Pin", marker);
    pin->transform.localPosition = {0, 0.619f, 0};
    auto& pinSprite = pin->AddComponent<Sprite>();
    pinSprite.SetPicture(n::kMapMarker);
    pinSprite.sortingOrder = 6;
    pin->AddComponent<Animator>().AddClip(StarPointClip());

    // Level numbers, the scroll container and the way home.
    GameObject* hud = ui::CanvasRoot("MapCanvas", 0);
    GameObject* labels = GameObject::Create("Labels", hud);
    labels->AddComponent<WorldTextLayer>();
    GameObject* containerObj = GameObject::Create("Container", hud);
    auto& container = containerObj->AddComponent<MapContainer>();
    container.anchoredY = CameraMovement::ANCHOR_BASE;
    // Top right, small and against the edge: the path keeps clear of this corner (levelgen
    // lays every button left of x 1.575), so at no scroll does Home cover a level button.
    ui::Button(hud, "Home", n::kButtonHome, {212, 352}, {50, 50}, [] {
        if (ButtonActionController::Click) ButtonActionController::Click->HomeScene();
    });

    GameObject* popCanvas = ui::CanvasRoot("PopUpCanvas", 10);
    auto& fade = ui::Image(popCanvas, "Fade", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.45f});
    fade.owner()->SetActive(false);
    GameObject* popUp = BuildPopUp(popCanvas, cam);

    GameObject* loadCanvas = ui::CanvasRoot("LoadingCanvas", 20);
    auto& buildCover =
        ui::Image(loadCanvas, "BuildCover", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0});
    GameObject* panel = GameObject::Create("LoadingPanel", loadCanvas);
    // Opaque: the map is hidden while it is built, and an opaque cover is cheap to draw.
    auto& backdrop = ui::Image(panel, "Backdrop", n::kBgLoading, {0, 0}, {480, 800});
    ui::Text(panel, "Caption", "Loading map...", {0, 50}, {400, 40}, 28).bold = true;
    auto& frame = ui::Image(panel, "BarFrame", n::kLoadingBarFrame, {0, 0}, {360, 40});
    auto& bar = ui::Image(frame.owner(), "BarFill", n::kLoadingBarFill, {0, 0}, {348, 28});
    bar.fillAmount = 0;

    cam.container = &container;
    cam.PopUp = popUp;
    cam.StarPoint = marker;
    cam.star[0] = PictureBank::Get().Id(n::kStarBigOn);
    cam.star[1] = PictureBank::Get().Id(n::kStarBigOff);
    cam.fade = &fade;
    cam.Rate = &ControlRate::Build(popCanvas).gameObject();
    container.covers = {fade.owner(), buildCover.owner()};

    GameObject* loaderObj = GameObject::Create("DataLoader");
    auto& loader = loaderObj->AddComponent<DataLoader>();
    loader.map = LevelButton;
    loader.mapParent = mapParent;
    loader.processbar = &bar;
    loader.fade = &buildCover;
    loader.backdrop = backdrop.picture;
    for (int i = 0; i < 5; ++i) loader.MapSprite[i] = PictureBank::Get().Id(n::kMapLevel[i]);
}

void RegisterMapScene() {
    Engine::Get().RegisterScene("MapScene", BuildMapScene);
}

}  // namespace velmora
