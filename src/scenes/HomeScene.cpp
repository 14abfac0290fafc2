/*
 * Builds the menu screen in one pass: the shared objects first, then the camera and scene
 * components, then one canvas with its pictures, buttons and panels. The buttons laid out here
 * hold no game logic. Each press goes to ButtonActionController, TarvelBtnInfoScene or
 * SoundMusicButtonControll, and the callback first tests that its target is there. Objects built
 * later on the canvas cover earlier ones, so the order of the calls is part of the layout.
 */
#include "scenes/HomeScene.h"

#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "play/PLayerInfo.h"
#include "progress/ButtonActionController.h"
#include "progress/Home.h"
#include "progress/PaintAhead.h"
#include "progress/SoundMusicButtonControll.h"
#include "progress/TarvelBtnInfoScene.h"
#include "progress/UiKit.h"
#include "promo/PromoPanels.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SettingsPanel.h"
#include "services/ManagerUnlockAllLevel.h"

namespace velmora {

namespace {
namespace n = art::names;

// Reads the shared pointer anew on each call, so a button uses the controller that exists when it
// is pressed, not when the scene was built. It can be null, hence the test in the callers.
ButtonActionController* Switch() {
    return ButtonActionController::Click;
}

// Builds the help panel inactive and returns it, so the caller can wire the button that opens it.
// The buttons handle is only kept for the close press.
GameObject* BuildHelp(GameObject* canvas, Handle<TarvelBtnInfoScene> buttons) {
    GameObject* help = GameObject::Create("MenuHelp", canvas, false);
    ui::Image(help, "Cover", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 0.55f});
    GameObject* panel = GameObject::Create("Panel", help);
    ui::Image(panel, "Back", n::kPanel, {0, 0}, {440, 600});
    ui::Text(panel, "Title", "How to play", {0, 250}, {400, 50}, 36, {0.42f, 0.18f, 0.55f, 1})
        .bold = true;
    const char* lines[] = {
        "Swap two neighbouring jewels to",     "line up three or more of a colour.",    "",
        "Four in a line make lightning,",      "an L or T a bomb, five a magic jewel.", "",
        "Clear every marked cell, then bring", "the star down to the bottom.",          "",
        "80000 points earn three stars.",
    };
    // Rows step down 32 pixels from 180, and an empty string still takes a row, which makes the
    // gaps between paragraphs. The ten entries end at 180 - 9 * 32 = -108; the OK button's top
    // edge is at -208, so about three more rows fit.
    float y = 180;
    for (const char* l : lines) {
        ui::Text(panel, "Line", l, {0, y}, {420, 30}, 20, {0.3f, 0.2f, 0.35f, 1});
        y -= 32;
    }
    GameObject* h = help;
    // The callback outlives this function, so it captures handles by value and does nothing unless
    // both still resolve.
    Handle<GameObject> helpHandle(h);
    ui::Button(
        panel, "Close", n::kButtonGreen, {0, -240}, {200, 64},
        [buttons, helpHandle] {
            if (buttons && helpHandle) buttons->OnClickButton_CloseHelp(helpHandle.get());
        },
        "OK", 28);
    auto hide = std::make_shared<Clip>();
    hide->name = "Hide";
    // The clip length and the last key of both curves use the same fTime, so the shrink ends
    // exactly with the clip. Change them together.
    hide->length = TarvelBtnInfoScene::fTime;
    // The path "Panel" names the child created above, seen from the Animator on the help root.
    // Renaming that child breaks the link; the dark cover is not scaled.
    hide->Add("Panel", AnimProp::ScaleX, {{0, 1}, {TarvelBtnInfoScene::fTime, 0.2f}}, true);
    hide->Add("Panel", AnimProp::ScaleY, {{0, 1}, {TarvelBtnInfoScene::fTime, 0.2f}}, true);
    help->AddComponent<Animator>().AddClip(hide);
    return help;
}
}  // namespace

void BuildHomeScene() {
    CreatePersistentObjects();
    GameObject::Create("Main Camera")->AddComponent<Camera>().background = {0.1f, 0.1f, 0.2f, 1};
    GameObject::Create("Home")->AddComponent<Home>();
    // Play leads to the world map: its landscape and pieces are painted while this shows.
    GameObject::Create("PaintAhead")->AddComponent<PaintAhead>().pictures = {n::kBgMap,
                                                                             n::kMapMarker};
    auto& buttons = GameObject::Create("Buttons")->AddComponent<TarvelBtnInfoScene>();
    // Shared by the callbacks below, which copy it and test it at the press.
    Handle<TarvelBtnInfoScene> b(&buttons);

    GameObject* canvas = ui::CanvasRoot("HomeCanvas", 0);
    ui::Image(canvas, "Background", n::kBgHome, {0, 0}, {480, 800}).coverScreen = true;
    ui::Image(canvas, "Logo", n::kLogo, {0, 262}, {360, 154});

    ui::Button(
        canvas, "Arcade", n::kButtonGreen, {0, 118}, {260, 84},
        [] {
            if (Switch()) Switch()->SelectMap(1);
        },
        "Play", 36);
    ui::Button(
        canvas, "Classic", n::kButtonBlue, {0, 24}, {260, 84},
        [] {
            if (Switch()) Switch()->ClassicScene(1);
        },
        "Classic", 32);
    // A missing key reads as 0, so the line is left out until a classic score above zero has been
    // stored.
    int best = SettingsStore::Get().GetInt(PLayerInfo::KEY_CLASSIC_HISCORE, 0);
    if (best > 0) {
        // It stands over the castle's white walls: an outline keeps it readable there.
        UiText& t = ui::Text(canvas, "ClassicBest", "Classic best: " + std::to_string(best),
                             {0, -30}, {300, 28}, 20, {1, 0.95f, 0.75f, 1});
        t.bold = true;
        t.outline = {0.25f, 0.1f, 0.35f, 0.95f};
    }
    ui::Button(
        canvas, "Promoted", n::kButtonOrange, {0, -80}, {260, 64},
        [b] {
            if (b) b->OnClickButton_AdsGame();
        },
        "New game!", 26);
    // The round buttons along the bottom.
    auto& music = ui::Image(canvas, "Music", n::kButtonMusicOn, {-180, -335}, {76, 76});
    auto& sound = ui::Image(canvas, "Sound", n::kButtonSoundOn, {-90, -335}, {76, 76});
    auto& switches = canvas->AddComponent<SoundMusicButtonControll>();
    // Both images are handed over before the click callbacks are attached, so BMusic and BSound
    // never run with these two fields unset.
    switches.Music = &music;
    switches.Sound = &sound;
    Handle<SoundMusicButtonControll> sw(&switches);
    // ui::Image makes a plain picture; the UiButton added to the same object is what makes it
    // react to a press.
    music.owner()->AddComponent<UiButton>().onClick = [sw] {
        if (sw) sw->BMusic();
    };
    sound.owner()->AddComponent<UiButton>().onClick = [sw] {
        if (sw) sw->BSound();
    };
    ui::Button(canvas, "Info", n::kButtonInfo, {0, -335}, {76, 76}, [b] {
        if (b) b->OnClickOpenInfo_HomeScene();
    });
    ui::Button(canvas, "Rate", n::kButtonRate, {90, -335}, {76, 76}, [b] {
        if (b) b->OnClickRateHomeScene();
    });
    ui::Button(canvas, "MoreGames", n::kButtonMoreGames, {180, -335}, {76, 76}, [b] {
        if (b) b->OnClickButton_MoreGame();
    });
    // Update button (covered by the panels built after it), more-games list and the
    // promotion that doubles as the exit prompt (on canvases above this one).
    BuildPromotionPanels(canvas);

    BuildSettingsPanel(canvas);  // volumes, reduced motion, high contrast
    // Every button comes before the panels that cover the screen, so an open panel dims
    // and blocks all of them: the help button, then the unlock and reset panels, then help.
    auto& helpButton =
        ui::Button(canvas, "Help", n::kButtonInfo, {190, 360}, {60, 60}, {}, "?", 30);
    // Open every level for a video, and the reset.
    ManagerUnlockAllLevel::Build(canvas, {0, -158});
    GameObject* help = BuildHelp(canvas, b);
    Handle<GameObject> helpHandle(help);
    // The help button was created with an empty callback because the panel it opens has to be
    // built after it. The real one is set here, once the panel exists.
    helpButton.onClick = [b, helpHandle] {
        if (b && helpHandle) b->OnClickButton_OpenHelp(helpHandle.get());
    };
}

void RegisterHomeScene() {
    // Passes the function itself without calling it; nothing is built at registration.
    Engine::Get().RegisterScene("HomeScene", BuildHomeScene);
}

}  // namespace velmora
