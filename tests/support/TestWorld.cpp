/*
 * Runs a test against a fresh headless engine whose global state is reset on the way in and again
 * on the way out. Input calls feed the headless layer and then step one frame, so the game meets
 * each press, move and release separately.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <random>

#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextResources.h"
#include "platform/headless/Headless.h"
#include "platform/input/Input.h"

namespace velmora::test {

namespace {
// Together with the process id this gives each world its own folder, even several in one process.
std::atomic<int> g_counter{0};
}

TestWorld::TestWorld(std::uint64_t seed) {
    Engine::Reset();
    Log::SetEcho(false);
    Log::Clear();
    Random::Seed(seed);
    TextResources::ClearOverrides();
    dir_ = std::filesystem::temp_directory_path() /
           ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++));
    // A process id can come round again, so a folder left by a killed run is cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SettingsStore::Install(SettingsStore::Open(dir_ / "settings.db"));
    Headless::Init();
}

TestWorld::~TestWorld() {
    Engine::Reset();
    TextResources::ClearOverrides();
    SettingsStore::Install(nullptr);
    // The error code keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestWorld::Step(int frames) {
    Headless::Step(frames);
}
void TestWorld::Advance(float seconds) {
    Headless::Advance(seconds);
}
void TestWorld::LoadScene(const std::string& name) {
    Engine::Get().LoadSceneNow(name);
}

void TestWorld::Press(Vec2 w) {
    Headless::Press(w);
    Step();
}
void TestWorld::MoveTo(Vec2 w) {
    Headless::Move(w);
    Step();
}
void TestWorld::Release(Vec2 w) {
    Headless::Release(w);
    Step();
}
void TestWorld::Tap(Vec2 w) {
    Press(w);
    Release(w);
}
void TestWorld::Drag(Vec2 from, Vec2 to) {
    Press(from);
    MoveTo(to);
    Release(to);
}
void TestWorld::TapCanvas(Vec2 c) {
    Headless::PressCanvas(c);
    Step();
    Headless::ReleaseCanvas(c);
    Step();
}

}  // namespace velmora::test
