/*
 * Runs the start-up, home, map, info and play scenes in a test world and checks which scene is
 * active, how game time behaves and what the shared static objects hold. The fixture registers the
 * scenes and points the quit and open-page hooks at its own members, so a test can count what was
 * asked for. Requests go through ButtonActionController::Click, a UI button or a pushed key. A
 * scene change takes effect during a later Step, so tests step before they read the active scene.
 * PLayerInfo and Time::timeScale are static, so their values carry from one scene to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "MapTestSupport.h"
#include "MusicProbe.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/PLayerInfo.h"
#include "progress/BGManager.h"
#include "progress/ButtonActionController.h"
#include "progress/Configure.h"
#include "progress/LoadingSceneScript.h"
#include "progress/ServicesHooks.h"
#include "progress/TarvelBtnInfoScene.h"
#include "scenes/PersistentObjects.h"
#include "velmora/BuildSettings.h"

namespace velmora {
namespace {

struct SceneFlow : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the probe exists before the
    // world and outlives it.
    test::MusicProbe probe;
    test::TestWorld w;
    int quits = 0;
    std::vector<std::string> opened;
    void SetUp() override {
        test::RegisterProgressScenes();
        // Both hooks capture this fixture, which is why TearDown calls Restore while the fixture
        // is still alive.
        ServicesHooks::Get().Quit = [this] { ++quits; };
        ServicesHooks::Get().OpenUrl = [this](const std::string& u) { opened.push_back(u); };
    }
    void TearDown() override { ServicesHooks::Get().Restore(); }
    // Reads the static pointer afresh at each call; a scene or map must have been opened first, so
    // that Click is set.
    ButtonActionController& Switch() { return *ButtonActionController::Click; }
    // For names present in the loaded scene only: the lookup result is dereferenced directly.
    UiButton* ButtonNamed(const char* name) { return Engine::Get().Find(name)->Get<UiButton>(); }
    void OpenHome() {
        w.LoadScene("HomeScene");
        w.Step();
    }
};

TEST_F(SceneFlow, StartUpTakesThreeSecondsAndAHundredTwentyFrames) {
    w.LoadScene(kLoadingScene);
    // A handle rather than a raw pointer, because the test outlives the scene: the handle must
    // read as empty once the home screen has replaced it.
    Handle<LoadingSceneScript> script =
        Engine::Get().Find("LoadingSceneScript")->Get<LoadingSceneScript>();
    w.Step();  // the script starts in this frame
    // Taken after the first step, so the three seconds count from the frame in which the script
    // started.
    const double start = Time::time;
    EXPECT_GT(script->imgFade->color.a, 0.9f) << "the splash fades in from black";
    EXPECT_FALSE(SettingsStore::Get().GetString("FirstTimeOpenApp").empty())
        << "first-run notifications planned";
    // Each starts at the opposite end from the value it must reach, so the checks below pass only
    // if the alpha really got to 0 and then to 1.
    float lowest = 1, highestAfter = 0;
    while (!script->imgLoadingBar->owner()->activeSelf()) {
        EXPECT_FALSE(script->imgBG->owner()->activeSelf());
        w.Step();
        float a = script->imgFade->color.a;
        // The middle of the three seconds separates the two fades: the minimum is sought before it
        // and the maximum after it.
        if (Time::time - start < 1.5)
            lowest = std::min(lowest, a);
        else
            highestAfter = std::max(highestAfter, a);
    }
    EXPECT_EQ(lowest, 0.0f) << "faded in";
    EXPECT_EQ(highestAfter, 1.0f) << "and out again";
    // Time moves in whole frames, hence a tolerance of one sixtieth of a second.
    EXPECT_NEAR(Time::time - start, 3.0, 1.0 / 60) << "the bar appears after 3 s";
    EXPECT_TRUE(script->imgBG->owner()->activeSelf());
    EXPECT_GT(script->imgFade->color.a, 0.9f) << "the loading screen fades in";
    // Frames from the bar's first to the one that loads the home screen, both included.
    // The bar grows by 1/120 at every end of frame (the first frame also counts its start).
    int barFrames = 1;
    // Keeps the last fill seen, since the script can no longer be read after the step that loads
    // the home screen.
    float fill = 0;
    // The limit of 1000 ends the loop if the home screen never comes; the frame count check then
    // fails.
    while (Engine::Get().ActiveScene() != "HomeScene" && barFrames < 1000) {
        // On frame 1 the fill is 2/120 and on frame 119 it is 120/120. The step after that loads
        // the home screen and brings the count to 120.
        EXPECT_NEAR(script->imgLoadingBar->fillAmount, (barFrames + 1) / 120.0f, 1e-4f);
        fill = script->imgLoadingBar->fillAmount;
        w.Step();
        ++barFrames;
    }
    EXPECT_NEAR(fill, 1.0f, 1e-4f);
    EXPECT_EQ(barFrames, LoadingSceneScript::LOADING_FRAMES);
    EXPECT_FALSE(script) << "the loading scene is gone";
    EXPECT_NE(Engine::Get().Find("Home"), nullptr);
}

// Runs a call from inside a frame's updates, the way a button or a sequence would.
class CallInUpdate : public Behaviour {
  public:
    std::function<void()> call;
    void Update() override {
        // The exchange empties the member before the call runs, so it runs in one frame only. The
        // function being run is then a temporary, not a member of an object that a scene load may
        // destroy.
        if (call) std::exchange(call, nullptr)();
    }
};

TEST_F(SceneFlow, ArcadeLoadsOneFrameLaterAndClassicAtOnce) {
    OpenHome();
    auto* caller = &GameObject::Create("Caller")->AddComponent<CallInUpdate>();
    caller->call = [this] { Switch().ClassicScene(1); };
    w.Step();
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene") << "loaded at the end of the calling frame";

    OpenHome();
    // A new caller for the newly loaded home scene; the pointer from the first half is not used
    // again.
    caller = &GameObject::Create("Caller")->AddComponent<CallInUpdate>();
    auto record = std::make_shared<Player>();
    caller->call = [this, record] { Switch().ArcadeScene(record); };
    w.Step();
    // One step was enough for classic above, while arcade still shows the home screen here and
    // changes on the second step.
    EXPECT_EQ(Engine::Get().ActiveScene(), "HomeScene");
    w.Step();
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
    // Shared pointers compare by address, so the game must hold the very record that was passed,
    // not an equal copy.
    EXPECT_EQ(PLayerInfo::MapPlayer, record);
    EXPECT_EQ(PLayerInfo::MODE, 1);
}

TEST_F(SceneFlow, ScenesRequestedAtTimeScaleZeroRunAtOne) {
    struct Case {
        const char* name;
        std::function<void(ButtonActionController&)> go;
        const char* scene;
    };
    const Case cases[] = {
        {"classic", [](ButtonActionController& c) { c.ClassicScene(3); }, "PlayScene"},
        {"arcade", [](ButtonActionController& c) { c.ArcadeScene(std::make_shared<Player>()); },
         "PlayScene"},
        {"home", [](ButtonActionController& c) { c.HomeScene(); }, "HomeScene"},
        {"home through SelectMap", [](ButtonActionController& c) { c.SelectMap(0); }, "HomeScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenHome();
        Time::timeScale = 0;
        c.go(Switch());
        // Two frames cover the slowest case, arcade, which loads one frame after the request.
        w.Step(2);
        EXPECT_EQ(Engine::Get().ActiveScene(), c.scene);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

TEST_F(SceneFlow, AClassicGameGetsAFreshRecordWithTheStoredBest) {
    // The best score must be in the store before ClassicScene builds the record that carries it.
    SettingsStore::Get().SetInt("classichightscore", 42000);
    test::StoreProgress(3);
    test::OpenMap(w);
    Switch().ClassicScene(4);
    EXPECT_EQ(PLayerInfo::MODE, 0);
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 4);
    EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, 42000);
    EXPECT_EQ(PLayerInfo::MapPlayer->Stars, 0);
    // An address comparison again: the classic record must be an object of its own, not an entry
    // of the map's list.
    for (auto& p : DataLoader::MyData) ASSERT_NE(p, PLayerInfo::MapPlayer);
}

TEST_F(SceneFlow, SelectMapOtherThanOneClicksTwiceAndGoesHome) {
    struct Case {
        int mode;
        int clicks;
        const char* scene;
    };
    // Modes 0 and 7 both give two clicks and the home screen, so 0 is not special; only 1 leads to
    // the map, with a single click.
    for (Case c : {Case{0, 2, "HomeScene"}, Case{7, 2, "HomeScene"}, Case{1, 1, "MapScene"}}) {
        SCOPED_TRACE(c.mode);
        OpenHome();
        // Forgets the sounds of earlier rounds and of opening the home screen, so the count
        // belongs to this one call.
        probe.heard.clear();
        Switch().SelectMap(c.mode);
        EXPECT_EQ(probe.Heard("click"), c.clicks);
        w.Step();
        EXPECT_EQ(Engine::Get().ActiveScene(), c.scene);
    }
}

TEST_F(SceneFlow, HomeButtonsGoWhereTheySay) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // Info comes last on purpose: the Back button pressed after the loop is the one on the info
    // screen.
    for (Case c :
         {Case{"Arcade", "MapScene"}, Case{"Classic", "PlayScene"}, Case{"Info", "InfoScene"}}) {
        SCOPED_TRACE(c.button);
        OpenHome();
        ButtonNamed(c.button)->Click();
        w.Step(2);
        EXPECT_EQ(Engine::Get().ActiveScene(), c.scene);
    }
    ButtonNamed("Back")->Click();
    w.Step();
    EXPECT_EQ(Engine::Get().ActiveScene(), "HomeScene");

    ButtonNamed("Rate")->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], TarvelBtnInfoScene::StorePage());
    EXPECT_NE(opened[0].find(build::kPackageId), std::string::npos);
    ButtonNamed("MoreGames")->Click();
    EXPECT_TRUE(Engine::Get().Find("MoreGamesPanel")->Find("Panel")->activeSelf());
    ButtonNamed("Promoted")->Click();
    EXPECT_TRUE(Engine::Get().Find("AdsGameComponent")->activeSelf());
}

TEST_F(SceneFlow, TheBackKeyOnTheHomeScreenQuitsAtOnce) {
    OpenHome();
    // The key is queued first and handled during the next step.
    Input::PushKey(Key::Back);
    w.Step();
    EXPECT_EQ(quits, 1);
}

TEST_F(SceneFlow, TheHelpPanelFreezesGameTimeUntilClosed) {
    OpenHome();
    GameObject* help = Engine::Get().Find("MenuHelp");
    ButtonNamed("Help")->Click();
    EXPECT_TRUE(help->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    double frozen = Time::time;
    w.Step(30);
    // Exact equality is right here: at scale zero thirty frames add nothing at all to the clock.
    EXPECT_EQ(Time::time, frozen);
    help->Find("Close")->Get<UiButton>()->Click();
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The clock runs again by now, so the closing animation can play: the panel is still active
    // after 0.3 s and gone by 0.45 s.
    w.Advance(0.3f);
    EXPECT_TRUE(help->activeSelf()) << "it shrinks away first";
    w.Advance(0.15f);
    EXPECT_FALSE(help->activeSelf());
}

TEST_F(SceneFlow, PersistentObjectsAreSingleAcrossSceneLoads) {
    OpenHome();
    // Addresses kept for comparison: after each load the statics must still point at the first
    // objects, not at the later copies.
    auto* configure = Configure::instance;
    auto* click = ButtonActionController::Click;
    for (const char* scene : {"InfoScene", "MapScene", "HomeScene"}) {
        w.LoadScene(scene);
        // A scene that carries its own copies: they remove themselves.
        {
            // The braces end the batch before the second controller is created.
            Engine::AwakeBatch batch;
            GameObject::Create("Configure")->AddComponent<Configure>();
        }
        ButtonActionController::Create();
        w.Step();
        EXPECT_EQ(Configure::instance, configure);
        EXPECT_EQ(ButtonActionController::Click, click);
    }
    for (const char* name :
         {"Configure", "ButtonActionController", "MusicController", "SoundController"}) {
        int copies = 0;
        // The comparison adds 0 or 1 per root object, so two objects of the same name would give
        // 2.
        for (auto& r : Engine::Get().Roots()) copies += r->name == name;
        EXPECT_EQ(copies, 1) << name;
    }
    // The version text with its code, so the update check and analytics read both.
    EXPECT_EQ(configure->strAppVersion_AND,
              std::string(build::kVersionText) + " - " + std::to_string(build::kVersionCode));
    // The warning must be absent, which ties the " - " format checked above to the code that
    // splits the text.
    EXPECT_FALSE(w.Logged("UpdateGameController: the app version has no code after a hyphen"));
    EXPECT_EQ(Configure::MAX_LEVEL, 1000);
}

TEST_F(SceneFlow, TheInfoScreenShowsNameVersionHowToPlayAndCredits) {
    w.LoadScene("InfoScene");
    w.Step();
    std::vector<UiText*> texts;
    Engine::Get().Find("InfoCanvas")->GetAllInChildren(texts);
    std::string all;
    // All texts are joined so the checks do not depend on which object shows which line.
    for (auto* t : texts) all += t->text + "\n";
    EXPECT_NE(all.find(std::string("Version ") + build::kVersionText), std::string::npos);
    EXPECT_NE(all.find("How to play"), std::string::npos);
    EXPECT_NE(all.find("Credits"), std::string::npos);
    EXPECT_NE(Engine::Get().Find("Logo"), nullptr) << "the game's name is its logo";
    Input::PushKey(Key::Back);
    w.Step(2);
    EXPECT_EQ(Engine::Get().ActiveScene(), "HomeScene");
}

TEST_F(SceneFlow, ThePlayScreenBackdropsAndItsMusic) {
    OpenHome();
    std::set<int> seen;
    // If the pick is uniform, forty rounds miss one of the three pictures with a chance of about 3
    // × (2/3)^40, less than one in a million.
    for (int round = 0; round < 40; ++round) {
        GameObject* o = GameObject::Create("Backdrop");
        auto& bg = o->AddComponent<BGManager>();
        auto& sprite = o->AddComponent<Sprite>();
        bg.m_arrSprites = {11, 12, 13};
        // List and sprite are both set before the step after which the picture is read.
        bg.sprite = &sprite;
        w.Step();
        seen.insert(sprite.picture);
        Destroy(o);
    }
    EXPECT_EQ(seen, (std::set<int>{11, 12, 13})) << "every entry of the list comes up";
    ASSERT_NE(probe.Playing("music_play"), nullptr);

    PLayerInfo::MapPlayer = std::make_shared<Player>();
    // The index counts from zero, so 2 selects the third entry of the list below, picture 22.
    PLayerInfo::MapPlayer->Background = 2;
    GameObject* o = GameObject::Create("Background");
    o->AddComponent<PLayerInfo>();
    auto& set = o->AddComponent<SetBackground>();
    auto& image = o->AddComponent<UiImage>();
    set.Background = {20, 21, 22, 23};
    set.image = &image;
    w.Step();
    EXPECT_EQ(PLayerInfo::BACKGROUND, 2);
    EXPECT_EQ(image.picture, 22);
}

TEST_F(SceneFlow, MapPositionsToolWritesToTheCallersFile) {
    test::OpenMap(w);
    auto file = w.DataDir() / "positions.txt";
    ASSERT_TRUE(TarvelBtnInfoScene::ShowMapsLevelPos(3, file));
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // One line for each of the three levels asked for, the last one ended by a newline too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("mappos[0] = {0.95f, -3.352f};", 0), 0u) << text;
    // An empty path and a path in a folder that does not exist must both be reported as false.
    EXPECT_FALSE(TarvelBtnInfoScene::ShowMapsLevelPos(3, ""));
    EXPECT_FALSE(
        TarvelBtnInfoScene::ShowMapsLevelPos(3, w.DataDir() / "no" / "such" / "dir" / "f"));
}

}  // namespace
}  // namespace velmora
