#pragma once
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "level/TimerUpdate.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "platform/services/FakeAdNetwork.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakeVideoNetwork.h"
#include "platform/services/Services.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "scenes/PersistentObjects.h"
#include "scenes/PlayLevelUi.h"
#include "services/AdmobManager.h"
#include "support/Need.h"
#include "support/TestWorld.h"

namespace velmora::test {

// A play scene without a board: the play controller, score keeper, supporter, level context,
// the persistent objects with the fake services, and the level's HUD and panels. It is
// registered as "PlayScene", so a restart or the next level really reloads it; the map and
// home scenes are stand-ins.
class LevelWorld {
  public:
    TestWorld world;
    FakeServices fakes = MakeFakeServices();
    FakeAdNetwork& ads = *fakes.ads;
    FakeVideoNetwork& video = *fakes.video;
    FakeAnalytics& analytics = *fakes.analytics;

    // A level record of its own (arcade) or a classic level; Open() builds the scene.
    explicit LevelWorld(int level = 5, int mode = 1) {
        Services::Install(std::move(fakes.services));
        DataLoader::MyData.clear();
        DataLoader::mappos.clear();
        CameraMovement::StarPointMoveIndex = -1;
        PLayerInfo::m_iWinCount = 0;
        PLayerInfo::MODE = std::uint8_t(mode);
        PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(level);
        Engine::Get().RegisterScene("PlayScene", [] {
            CreatePersistentObjects();
            GameObject::Create("GameController")->AddComponent<GameController>();
            GameObject::Create("EffectSpawner")->AddComponent<EffectSpawner>();
            GameObject::Create("Supporter")->AddComponent<Supporter>();
            GameObject::Create("PLayerInfo")->AddComponent<PLayerInfo>();
            BuildPlayLevelUi(nullptr);
        });
        Engine::Get().RegisterScene("MapScene", [] { GameObject::Create("MapStandIn"); });
        Engine::Get().RegisterScene("HomeScene", [] { GameObject::Create("HomeStandIn"); });
    }
    ~LevelWorld() {
        Engine::Reset();  // the ad object goes before the services it holds on to
        Services::Uninstall();
        PLayerInfo::MapPlayer.reset();
        PLayerInfo::MODE = 1;
        PLayerInfo::m_iWinCount = 0;
        DataLoader::MyData.clear();
        DataLoader::mappos.clear();
        Time::timeScale = 1;
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Plays the map's own record of `level` (the stored progress, 500 records).
    PlayerRef UseMapRecord(int level) {
        DataLoader::WriteFirstRunDefaults();
        DataLoader::MyData = PlayerUtils().Load();
        PLayerInfo::MapPlayer = DataLoader::MyData[level - 1];
        return PLayerInfo::MapPlayer;
    }

    void Open() { world.LoadScene("PlayScene"); }
    // Opens the scene and runs past the board's 1.5 s start: the state is PLAYING and the
    // clock (arcade) is on.
    void OpenReady() {
        Open();
        world.Advance(1.6f);
    }

    Timer& T() const { return *Timer::timer; }
    // The scene's single instances; a missing one fails the test with its name.
    GameController& GC() const { return Need(GameController::action, "the play controller"); }
    PLayerInfo& Info() const { return Need(PLayerInfo::Info, "the level context (PLayerInfo)"); }
    Supporter& Sp() const { return Need(Supporter::sp, "the move search (Supporter)"); }
    int State() const { return GC().GameState; }
    SettingsStore& Store() const { return SettingsStore::Get(); }

    // An object by its path of names from a root, e.g. "PauseUI/Frame/Resume".
    static GameObject* At(const std::string& path) {
        std::stringstream in(path);
        std::string part;
        std::getline(in, part, '/');
        GameObject* o = Engine::Get().Find(part);
        while (o && std::getline(in, part, '/')) o = o->Find(part);
        return o;
    }
    // The same for a test that needs the object there: a missing one fails the test, naming
    // the path.
    static GameObject& Widget(const std::string& path) {
        return Need(At(path), "\"" + path + "\"");
    }
    template <class T>
    static T& Part(const std::string& path) {
        return Need(Widget(path).Get<T>(), "a component of the needed kind on \"" + path + "\"");
    }
    static bool Shown(const std::string& path) {
        GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        GameObject* o = At(path);
        UiText* t = o ? o->Get<UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Presses a button as a player would, and runs the frame in which it acts.
    void Press(const std::string& path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        UiButton* b = o->Get<UiButton>();
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // Taps a shown widget at its centre through the real input path (down and up, one
    // frame each): what a finger on the phone does.
    void Tap(const std::string& path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        UiRect* r = o->Get<UiRect>();
        ASSERT_NE(r, nullptr) << path;
        world.TapCanvas(r->CanvasCenter());
    }
    // The back key (Escape, the phone's back), and the frame in which it acts.
    void Back() {
        Input::PushKey(Key::Back);
        world.Step();
    }
    // The clock runs: a second of play takes about a second off it.
    bool ClockRuns() {
        const float before = Timer::timer->GameTime;
        world.Advance(0.5f);
        return Timer::timer->GameTime < before - 0.4f;
    }
    // Steps until `done` holds, at most `seconds` of frames; true when it held.
    template <class F>
    bool StepUntil(F done, float seconds = 20) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) world.Step();
        return done();
    }
};

}  // namespace velmora::test
