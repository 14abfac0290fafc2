/*
 * Builds the promotion's screens in code: each builder creates the objects, pictures, texts and
 * buttons, adds the controller and hands it handles to the parts it changes later.
 * BuildPromotionPanels runs the builders for the update button with its popup, for the more-games
 * list and for the exit promotion. The popup and the two full-screen panels get their own canvases
 * at 20, 10 and 12 above the scene's order, so those offsets decide which covers which. Button
 * callbacks carry a handle to their controller and test it before the call, so a click with no
 * controller left to reach does nothing there.
 */
#include "promo/PromoPanels.h"

#include "art/ArtNames.h"
#include "progress/UiKit.h"
#include "promo/AdsGameController.h"
#include "promo/AdsNativeGameController.h"
#include "promo/MGItemManager.h"
#include "promo/MoreGameController.h"
#include "promo/PromoArt.h"
#include "promo/PromoUi.h"
#include "promo/UpdateGameController.h"

namespace velmora {

namespace {
namespace n = art::names;

// Laid at 480 x 800 behind each full-screen panel and the popup; at an alpha of 0.6 the scene
// still shows through, dimmed.
constexpr Color kCover{0, 0, 0, 0.6f};
constexpr Color kRow{0.12f, 0.1f, 0.25f, 0.88f};  // dark enough for gold and pale text
constexpr Color kSoftText{0.85f, 0.85f, 0.95f, 1};
constexpr Color kGold{1, 0.9f, 0.45f, 1};
// Texts on the light panel pictures.
constexpr Color kInk{0.32f, 0.16f, 0.48f, 1};
constexpr Color kInkSoft{0.5f, 0.44f, 0.6f, 1};
constexpr Color kAccent{0.86f, 0.36f, 0.1f, 1};

// A slot has no picture name, as its picture is set by id right after: the default one, until a
// controller puts in another. The aspect is kept because slots and pictures differ in shape: the
// square default would be stretched in a 204 x 112 slot.
UiImage& PictureSlot(GameObject* parent, std::string name, Vec2 pos, Vec2 size) {
    UiImage& img = ui::Image(parent, std::move(name), "", pos, size);
    img.picture = PromoArt::DefaultPicture();
    img.preserveAspect = true;
    return img;
}

// Deduces the handle's type from the component, so a builder can create a part and store its
// handle in a controller field in one expression.
template <class T>
Handle<T> Keep(T& t) {
    return Handle<T>(&t);
}

// The full-screen panels have canvases of their own above the scene's, so they cover
// every button and panel of the scene whatever order the scene builds them in.
GameObject* CanvasAbove(GameObject* canvas, std::string name, int above) {
    // A null canvas, or an object without a Canvas, counts as order 0. With a scene canvas at
    // order 5 and `above` 12 the new canvas gets 17.
    const Canvas* below = canvas ? canvas->Get<Canvas>() : nullptr;
    return ui::CanvasRoot(std::move(name), (below ? below->sortingOrder : 0) + above);
}

}  // namespace

// Builds nothing by itself: the returned function makes a new row under the given parent on each
// call, and that row's manager gets handles to the row's own icon, name and description.
Template MGItemTemplate() {
    return [](GameObject* parent) {
        GameObject* item = GameObject::Create("MGItem", parent);
        auto& back = item->AddComponent<UiImage>();
        back.SetPicture(n::kWhite);
        // 14 less than the item height, which leaves a gap between rows that stand one item height
        // apart.
        back.size = {404, MoreGameController::kItemHeight - 14};
        back.color = kRow;
        auto& manager = item->AddComponent<MGItemManager>();
        manager.m_ImgIcon = Keep(PictureSlot(item, "Icon", {-132, 0}, {124, 124}));
        UiText& name = ui::Text(item, "Name", MGItemManager::kLoadingName, {58, 38}, {240, 34}, 22,
                                {}, TextAlign::Left);
        name.bold = true;
        manager.m_txName = Keep(name);
        manager.m_txDescription = Keep(ui::Text(item, "Description", "", {58, -12}, {240, 64}, 16,
                                                kSoftText, TextAlign::Left));
        ui::Text(item, "Go", "Get it >", {150, -56}, {100, 24}, 16, kGold, TextAlign::Right).bold =
            true;
        // The button component goes on the row object itself; "Get it >" is a plain text with no
        // callback of its own. The callback captures a handle because the local reference ends
        // with this function.
        Handle<MGItemManager> m(&manager);
        item->AddComponent<UiButton>().onClick = [m] {
            if (m) m->OnClickItem();
        };
        return item;
    };
}

// Positions are centres: the picture at x -102, 204 wide, covers -204 to 0, and the text at 104,
// 200 wide, covers 4 to 204. Both fit the 420 wide back, which ends at 210 on either side, so a
// wider part needs a wider back.
GameObject* BuildAdsNativeBlock(GameObject* parent, Vec2 pos) {
    GameObject* block = GameObject::Create("AdsNative", parent);
    block->transform.localPosition = {pos.x, pos.y, 0};
    auto& back = block->AddComponent<UiImage>();
    back.SetPicture(n::kWhite);
    back.size = {420, 132};
    back.color = kRow;
    auto& native = block->AddComponent<AdsNativeGameController>();
    native.m_ImgSS = Keep(PictureSlot(block, "Picture", {-102, 0}, {204, 112}));
    UiText& text = ui::Text(block, "Text", "New from our studio", {104, 28}, {200, 30}, 18, kGold);
    text.bold = true;
    native.txText = Keep(text);
    Handle<AdsNativeGameController> h(&native);
    ui::Button(
        block, "Yes", n::kButtonGreen, {104, -24}, {170, 56},
        [h] {
            if (h) h->OnClickBtn_Yes();
        },
        "Get it", 24);
    return block;
}

// The controller sits on the root, which stays active; what the player sees hangs under the cover
// and the panel, and these two are switched off at the end.
GameObject* BuildMoreGamesPanel(GameObject* canvas) {
    GameObject* root =
        GameObject::Create("MoreGamesPanel", CanvasAbove(canvas, "MoreGamesCanvas", 10));
    auto& controller = root->AddComponent<MoreGameController>();
    Handle<MoreGameController> c(&controller);

    GameObject* cover = ui::Image(root, "Cover", n::kWhite, {0, 0}, {480, 800}, kCover).owner();
    GameObject* panel = GameObject::Create("Panel", root);
    ui::Image(panel, "Back", n::kPanel, {0, 0}, {460, 750});

    // The view is centred at y -118 and 440 high, so it runs from 102 down to -338. The promotion
    // block above it, at 206 and 132 high, ends at 140 and leaves a gap of 38.
    constexpr Vec2 kView{420, 440};
    constexpr float kViewY = -118;
    GameObject* list = GameObject::Create("List", panel);
    list->transform.localPosition = {0, kViewY, 0};
    ui::Image(list, "Back", n::kWhite, {0, 0}, kView, {0, 0, 0, 0.3f});
    GameObject* content = GameObject::Create("Content", list);
    auto& contentRect = content->AddComponent<UiRect>();
    contentRect.raycastTarget = false;
    GameObject* barObj = GameObject::Create("ScrollBar", panel);
    barObj->transform.localPosition = {kView.x * 0.5f + 6, kViewY, 0};
    auto& bar = barObj->AddComponent<ScrollBar>();
    bar.size = {6, kView.y};
    auto& scroll = list->AddComponent<ScrollRect>();
    scroll.content = content;
    scroll.viewSize = kView;
    // Starts as high as the view, so there is nothing to scroll while the list holds no rows.
    scroll.contentHeight = kView.y;
    scroll.bar = &bar;

    // Rows scrolled out of the view are not drawn but still stand where they are; these
    // clear blockers above and below the view, and everything built after them, take the
    // taps there instead.
    const float viewTop = kViewY + kView.y * 0.5f, viewBottom = kViewY - kView.y * 0.5f;
    // With viewTop at 102 this image is 298 high around y 251 and covers 102 to 400. The lower
    // one, with viewBottom at -338, is 62 high around -369 and covers -400 to -338. Both follow
    // from kView and kViewY, so moving the view moves them too.
    ui::Image(panel, "BlockAbove", n::kWhite, {0, (400 + viewTop) * 0.5f}, {480, 400 - viewTop},
              {0, 0, 0, 0});
    ui::Image(panel, "BlockBelow", n::kWhite, {0, (-400 + viewBottom) * 0.5f},
              {480, viewBottom + 400}, {0, 0, 0, 0});

    ui::Text(panel, "Title", "More games", {0, 332}, {300, 44}, 34, kInk).bold = true;
    controller.m_txVersion =
        Keep(ui::Text(panel, "Version", "", {0, 300}, {200, 22}, 15, kInkSoft));
    // At y 331 this button lies inside the upper blocker's range, as does the promotion block
    // below, so both must be built after it; otherwise the clear image would take their taps.
    ui::Button(panel, "Close", n::kButtonClose, {186, 331}, {56, 56}, [c] {
        PromoUi::ClickSound();
        if (c) c->DisableMoreGame();
    });
    BuildAdsNativeBlock(panel, {0, 206});

    controller.prefMGItem = MGItemTemplate();
    controller.m_pRectContent = content->handle();
    controller.m_pScrollView = Keep(scroll);
    // The same two objects that are hidden below; the root is left out, as it carries the
    // controller.
    controller.arrObjComponent = {cover->handle(), panel->handle()};
    cover->SetActive(false);
    panel->SetActive(false);
    return root;
}

GameObject* BuildAdsGamePanel(GameObject* canvas) {
    GameObject* root = GameObject::Create("AdsGame", CanvasAbove(canvas, "AdsGameCanvas", 12));
    auto& controller = root->AddComponent<AdsGameController>();
    Handle<AdsGameController> c(&controller);

    // Everything visible hangs under this one object, which begins inactive and is handed to the
    // controller at the end, so a single switch shows or hides cover and panel together.
    GameObject* component = GameObject::Create("AdsGameComponent", root, false);
    ui::Image(component, "Cover", n::kWhite, {0, 0}, {480, 800}, kCover);
    GameObject* panel = GameObject::Create("Panel", component);
    ui::Image(panel, "Back", n::kPanel, {0, 0}, {440, 600});
    ui::Text(panel, "Title", "Before you go...", {0, 248}, {340, 44}, 30, kInk).bold = true;
    // Twice as wide as high, the shape of the 256 x 128 built-in screenshot, which therefore fills
    // the slot without distortion.
    controller.m_ImgSS = Keep(PictureSlot(panel, "Picture", {0, 96}, {400, 200}));
    UiText& name = ui::Text(panel, "Name", "", {0, -34}, {400, 40}, 26, kAccent);
    name.bold = true;
    controller.m_txName = Keep(name);
    ui::Button(
        panel, "Yes", n::kButtonGreen, {0, -118}, {300, 72},
        [c] {
            if (c) c->OnClickBtn_Yes();
        },
        "Play it free", 30);
    ui::Button(
        panel, "No", n::kButtonOrange, {0, -208}, {300, 64},
        [c] {
            if (c) c->OnClickBtn_No();
        },
        "Exit game", 26);
    ui::Button(panel, "Close", n::kButtonClose, {176, 256}, {56, 56}, [c] {
        if (c) c->OnClickBtn_Close();
    });
    controller.objAdsGameComponent = component->handle();
    return root;
}

namespace {

// The popup sits over every other panel, the promotion's own included.
void BuildUpdatePopup(GameObject* canvas, UpdateGameController& controller) {
    Handle<UpdateGameController> c(&controller);
    GameObject* popup = CanvasAbove(canvas, "PopupUpdate", 20);
    // The whole canvas can be switched off because the controller is not on it: that sits under
    // the scene's canvas and turns the popup on from its Start.
    popup->SetActive(false);
    ui::Image(popup, "Cover", n::kWhite, {0, 0}, {480, 800}, kCover);
    GameObject* panel = GameObject::Create("Panel", popup);
    ui::Image(panel, "Back", n::kPopup, {0, 0}, {400, 320});
    ui::Text(panel, "Title", "A new version is out!", {0, 116}, {360, 40}, 26, kInk).bold = true;
    ui::Text(panel, "CurLabel", "Your version", {0, 66}, {300, 24}, 16, kInkSoft);
    // Left empty here, like the newest version below; UpdateGameController::Start fills both
    // before it shows the popup.
    controller.txPUCurVersion =
        Keep(ui::Text(panel, "CurVersion", "", {0, 40}, {300, 30}, 22, kInk));
    ui::Text(panel, "LastLabel", "Newest version", {0, 4}, {300, 24}, 16, kInkSoft);
    UiText& last = ui::Text(panel, "LastVersion", "", {0, -22}, {300, 30}, 22, kAccent);
    last.bold = true;
    controller.txPULastVersion = Keep(last);
    ui::Button(
        panel, "UpdateNow", n::kButtonGreen, {-96, -94}, {176, 62},
        [c] {
            if (c) c->OnClickBtnPopup_UpdateNow();
        },
        "Update now", 22);
    ui::Button(
        panel, "NoThanks", n::kButtonBlue, {96, -94}, {176, 62},
        [c] {
            if (c) c->OnClickBtnPopup_NoThanks();
        },
        "No thanks", 22);
    controller.objPopupUpdate = popup->handle();
}

}  // namespace

GameObject* BuildUpdateGame(GameObject* canvas) {
    GameObject* root = GameObject::Create("UpdateGame", canvas);
    auto& controller = root->AddComponent<UpdateGameController>();
    Handle<UpdateGameController> c(&controller);

    UiButton& button = ui::Button(root, "BtnUpdateGame", "", {112, 366}, {60, 60}, [c] {
        if (c) c->OnClickBtn_UPDATEGAME();
    });
    GameObject* btn = button.owner();
    // The button was made without a picture name, so its image gets the painted picture by id.
    btn->Get<UiImage>()->picture = PromoArt::UpdatePicture();
    UiImage& badge = ui::Image(btn, "Badge", "", {22, 22}, {28, 28});
    badge.picture = PromoArt::BadgePicture();
    // The badge covers 8 to 36 on both axes and so overlaps the button's corner, which ends at 30.
    // It must not catch taps, or those on that corner would miss the button.
    badge.raycastTarget = false;
    UiText& number = ui::Text(btn, "Number", "", {22, 22}, {28, 28}, 15);
    number.bold = true;
    controller.txNumberUpdate = Keep(number);
    // Both version texts are children of the button, so they appear and vanish with it. They span
    // x -172 to -40, which ends 10 short of the button's left edge at -30.
    controller.txCurVersion = Keep(
        ui::Text(btn, "CurVersion", "", {-106, 11}, {132, 20}, 14, kSoftText, TextAlign::Right));
    UiText& last =
        ui::Text(btn, "LastVersion", "", {-106, -11}, {132, 20}, 14, kGold, TextAlign::Right);
    last.bold = true;
    controller.txLastVersion = Keep(last);
    controller.objBtnUpdateGame = btn->handle();
    // Only the button is hidden, not the root with the controller, whose Start shows it again when
    // the server's code is higher.
    btn->SetActive(false);
    BuildUpdatePopup(canvas, controller);
    return root;
}

// The call order matters for the update button, which shares the scene's canvas; the others are
// sorted by their canvas offsets.
void BuildPromotionPanels(GameObject* canvas) {
    BuildUpdateGame(canvas);
    BuildMoreGamesPanel(canvas);
    BuildAdsGamePanel(canvas);
}

}  // namespace velmora
