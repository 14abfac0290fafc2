#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "MapTestSupport.h"
#include "MusicProbe.h"
#include "audio/MusicController.h"
#include "level/FocusPause.h"
#include "level/Timer.h"
#include "level/TipsManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/ButtonActionController.h"
#include "progress/ServicesHooks.h"
#include "scenes/Scenes.h"

namespace velmora {
namespace {

// The whole game through its real scenes: launch, home, map, a level won, the next level,
// back to the map, home, classic mode and out. The board's play is skipped by calling the
// win itself; everything around it runs as it does for a player.
struct SceneWalk : ::testing::Test {
    test::MusicProbe probe;
    test::TestWorld w;
    int quits = 0;
    void SetUp() override {
        RegisterAllScenes();
        CameraMovement::StarPointMoveIndex = -1;
        ServicesHooks::Get().Quit = [this] { ++quits; };
    }
    void TearDown() override {
        ServicesHooks::Get().Restore();
        CameraMovement::StarPointMoveIndex = -1;
    }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) w.Step();
        return done();
    }
    bool InScene(const std::string& s) {
        bool there = RunUntil([&] { return Engine::Get().ActiveScene() == s; }, 10);
        w.Step();  // the new scene's behaviours start
        return there;
    }
    // A missing button fails the test with its name.
    UiButton* Button(GameObject* root, const char* name) {
        GameObject* o = root ? root->Find(name) : Engine::Get().Find(name);
        return &test::Need(o ? o->Get<UiButton>() : nullptr,
                           std::string("the button \"") + name + "\"");
    }
    // After a win in this run a tip card opens with each level and holds it until read.
    bool Playing() {
        if (!RunUntil(
                [] { return GameController::action && GameController::action->m_bBoardReady; }, 5))
            return false;
        for (auto& root : Engine::Get().Roots())
            if (TipsManager* tips = root ? root->GetInChildren<TipsManager>() : nullptr;
                tips && tips->gameObject().activeInHierarchy())
                Button(&tips->gameObject(), "Ok")->Click();
        return RunUntil(
            [] { return GameController::action && GameController::action->GameState == PLAYING; },
            5);
    }
    // The first levels open the help pages 2 s in; the player reads them and plays on.
    bool HelpReadAndClosed() {
        if (!RunUntil([] { return Timer::timer->HelpUI->activeInHierarchy(); }, 3)) return false;
        Button(Timer::timer->HelpUI, "Close")->Click();
        return GameController::action->GameState == PLAYING;
    }
    bool MapBuilt() {
        return RunUntil([] { return DataLoader::Data && DataLoader::Data->Built(); }, 10);
    }
};

TEST_F(SceneWalk, LaunchToQuitWithALevelWonAndKept) {
    w.LoadScene(FirstScene());
    ASSERT_TRUE(InScene("HomeScene"));
    EXPECT_NE(probe.Playing("music_home"), nullptr);

    Button(nullptr, "Arcade")->Click();
    ASSERT_TRUE(InScene("MapScene"));
    ASSERT_TRUE(MapBuilt());
    EXPECT_NE(probe.Playing("music_map"), nullptr);
    w.Tap(test::ButtonPoint(1));
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    Button(CameraMovement::mcamera->PopUp, "Play")->Click();
    ASSERT_TRUE(InScene("PlayScene"));
    ASSERT_TRUE(Playing());
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
    ASSERT_TRUE(HelpReadAndClosed());

    // Looking away pauses the level; the pause panel gives it back.
    EXPECT_TRUE(OnAppFocusLost());
    EXPECT_EQ(GameController::action->GameState, PAUSE);
    EXPECT_FALSE(OnAppFocusLost()) << "already paused";
    Timer::timer->Resume();
    ASSERT_EQ(GameController::action->GameState, PLAYING);

    Timer::timer->Win();
    ASSERT_TRUE(RunUntil(
        [] { return Timer::timer->WinUI && Timer::timer->WinUI->activeInHierarchy(); }, 15));
    w.Advance(3);
    PlayerList saved = PlayerUtils().Load();
    EXPECT_GT(saved[0]->Stars, 0);
    EXPECT_FALSE(saved[1]->Locked);
    EXPECT_TRUE(saved[2]->Locked);

    Timer::timer->Next();
    ASSERT_TRUE(RunUntil([] { return PLayerInfo::MapPlayer->Level == 2; }, 3));
    ASSERT_TRUE(InScene("PlayScene"));
    ASSERT_TRUE(Playing());
    EXPECT_EQ(CameraMovement::StarPointMoveIndex, 1);

    Timer::timer->Home("pause");
    ASSERT_TRUE(InScene("MapScene"));
    ASSERT_TRUE(MapBuilt());
    w.Advance(1.6f);
    ASSERT_TRUE(CameraMovement::mcamera->isPopup) << "the marker went to level 2 and opened it";
    EXPECT_EQ(CameraMovement::mcamera->PopUp->Child(5)->Get<UiText>()->text, "02");
    Input::PushKey(Key::Back);
    w.Step();
    Input::PushKey(Key::Back);
    ASSERT_TRUE(InScene("HomeScene"));

    Button(nullptr, "Classic")->Click();
    ASSERT_TRUE(InScene("PlayScene"));
    EXPECT_EQ(PLayerInfo::MODE, 0);
    ASSERT_TRUE(Playing());
    ButtonActionController::Click->SelectMap(PLayerInfo::MODE);
    ASSERT_TRUE(InScene("HomeScene"));
    Input::PushKey(Key::Back);
    w.Step();
    EXPECT_EQ(quits, 1);

    // The next launch reads the same store from its file.
    auto file = SettingsStore::Get().Path();
    SettingsStore::Install(SettingsStore::Open(file));
    PlayerList again = PlayerUtils().Load();
    EXPECT_EQ(again[0]->Stars, saved[0]->Stars);
    EXPECT_FALSE(again[1]->Locked);
}

// The process dies the moment the win panel shows: the win is already on disk.
TEST_F(SceneWalk, AWinSurvivesKillNineAsSoonAsItsPanelAppears) {
    const auto file = SettingsStore::Get().Path();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::OpenMap(w);
        RegisterAllScenes();  // the real play scene, not the map tests' stand-in
        ButtonActionController::Click->ArcadeScene(DataLoader::MyData[0]);
        if (!InScene("PlayScene") || !Playing() || !HelpReadAndClosed()) _exit(2);
        Timer::timer->Win();
        if (!RunUntil(
                [] { return Timer::timer->WinUI && Timer::timer->WinUI->activeInHierarchy(); }, 15))
            _exit(3);
        w.Step();  // the panel's first frame
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status);
    SettingsStore::Install(SettingsStore::Open(file));
    PlayerList saved = PlayerUtils().Load();
    EXPECT_GT(saved[0]->Stars, 0);
    EXPECT_GT(saved[0]->HightScore, 0);
    EXPECT_FALSE(saved[1]->Locked);
}

}  // namespace
}  // namespace velmora
