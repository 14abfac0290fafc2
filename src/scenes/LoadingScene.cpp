/*
 * Lays out the splash, loading background, bar and fade cover, then hands them to
 * LoadingSceneScript, which gets pointers to all five images. Only the splash and the fade cover
 * start active.
 */
#include "scenes/LoadingScene.h"

#include "art/ArtNames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "progress/LoadingSceneScript.h"
#include "progress/UiKit.h"
#include "scenes/PersistentObjects.h"

namespace velmora {

namespace n = art::names;

void BuildLoadingScene() {
    CreatePersistentObjects();
    GameObject::Create("Main Camera")->AddComponent<Camera>().background = {0, 0, 0, 1};

    GameObject* canvas = ui::CanvasRoot("LoadingCanvas", 0);
    auto& splash = ui::Image(canvas, "Splash", n::kSplash, {0, 0}, {480, 800});
    // Hidden until the splash has faded out.
    auto& bg = ui::Image(canvas, "Background", n::kBgLoading, {0, 0}, {480, 800});
    bg.coverScreen = true;
    auto& barBG = ui::Image(canvas, "BarFrame", n::kLoadingBarFrame, {0, -300}, {360, 40});
    auto& bar = ui::Image(canvas, "BarFill", n::kLoadingBarFill, {0, -300}, {348, 28});
    // The bar starts empty. Its 348 x 28 fill leaves a 6 pixel rim inside the 360 x 40 frame.
    bar.fillAmount = 0;
    for (UiImage* img : {&bg, &barBG, &bar}) img->owner()->SetActive(false);
    // Created last so that it lies over the other images, and opaque black, so the screen starts
    // dark.
    auto& fade = ui::Image(canvas, "Fade", n::kWhite, {0, 0}, {480, 800}, {0, 0, 0, 1});
    fade.raycastTarget = false;

    auto& script = GameObject::Create("LoadingSceneScript")->AddComponent<LoadingSceneScript>();
    script.imgSplash = &splash;
    script.imgBG = &bg;
    script.imgLoadingBar = &bar;
    script.imgLoadingBarBG = &barBG;
    script.imgFade = &fade;
}

void RegisterLoadingScene() {
    Engine::Get().RegisterScene(kLoadingScene, BuildLoadingScene);
}

}  // namespace velmora
