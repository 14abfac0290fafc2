/*
 * Builds a static page of version, instructions and credits over the home background. The
 * on-screen back button and the phone's back key both end in the same TarvelBtnInfoScene call, so
 * the two ways out cannot drift apart.
 */
#include "scenes/InfoScene.h"

#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "progress/Configure.h"
#include "progress/TarvelBtnInfoScene.h"
#include "progress/UiKit.h"
#include "scenes/PersistentObjects.h"
#include "velmora/BuildSettings.h"

namespace velmora {

namespace {
namespace n = art::names;

// The phone's back key leaves the info screen the way its back button does.
class InfoBack : public Behaviour {
  public:
    // A plain pointer to the component on the same game object, set right after this one is added.
    // It is null until then, which Update allows for.
    TarvelBtnInfoScene* buttons = nullptr;
    void Update() override {
        if (Input::BackPressed() && buttons) buttons->OnClickButtonBack_InfoScene();
    }
};
}  // namespace

void BuildInfoScene() {
    CreatePersistentObjects();
    GameObject::Create("Main Camera")->AddComponent<Camera>().background = {0.1f, 0.1f, 0.2f, 1};
    auto& buttons = GameObject::Create("Buttons")->AddComponent<TarvelBtnInfoScene>();
    buttons.gameObject().AddComponent<InfoBack>().buttons = &buttons;
    Handle<TarvelBtnInfoScene> b(&buttons);

    GameObject* canvas = ui::CanvasRoot("InfoCanvas", 0);
    ui::Image(canvas, "Background", n::kBgHome, {0, 0}, {480, 800}).coverScreen = true;
    ui::Image(canvas, "Panel", n::kPanel, {0, -20}, {440, 640});
    ui::Image(canvas, "Logo", n::kLogo, {0, 270}, {300, 128});
    // Configure's text wins when its instance exists; otherwise the version built into the program
    // is shown.
    std::string version = Configure::instance ? Configure::instance->strAppVersion_AND
                                              : std::string(build::kVersionText);
    const Color ink{0.3f, 0.2f, 0.35f, 1}, title{0.42f, 0.18f, 0.55f, 1};
    ui::Text(canvas, "Version", "Version " + version, {0, 190}, {400, 30}, 22, ink);
    // One row of the page; bold also selects the title colour instead of the ink colour.
    struct Line {
        const char* text;
        float size;
        bool bold;
    };
    const Line lines[] = {
        {"How to play", 28, true},
        {"Swap neighbouring jewels to make", 19, false},
        {"lines of three or more of a colour.", 19, false},
        {"Peel every marked cell, then guide", 19, false},
        {"the star to the bottom of its column.", 19, false},
        {"Beat the clock for up to three stars;", 19, false},
        {"classic mode has no clock at all.", 19, false},
        {"", 10, false},
        {"Credits", 28, true},
        {"Design, code, pictures and sound:", 19, false},
        {"the Velmora team", 19, false},
        {"Thanks for playing!", 19, false},
    };
    // Each row moves the next one down by its own size plus 12: 40 after a heading, 31 after body
    // text, 22 after the blank row. From 130 the last row lands at -220, while the back button's
    // top edge is at -260, so one more body row would already touch it.
    float y = 130;
    for (const Line& l : lines) {
        ui::Text(canvas, "Line", l.text, {0, y}, {400, 30}, l.size, l.bold ? title : ink).bold =
            l.bold;
        y -= l.size + 12;
    }
    ui::Button(canvas, "Back", n::kButtonBack, {0, -300}, {80, 80}, [b] {
        if (b) b->OnClickButtonBack_InfoScene();
    });
}

void RegisterInfoScene() {
    Engine::Get().RegisterScene("InfoScene", BuildInfoScene);
}

}  // namespace velmora
