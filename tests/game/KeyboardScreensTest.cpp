// Every screen from the keyboard alone: home, the world map and its level popup.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "platform/input/FocusRing.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "scenes/AccessibilitySetup.h"

namespace velmora::test {
namespace {

void Key(TestWorld& w, Key k) {
    Input::PushKey(k);
    w.Step();
}

std::string Name(const FocusRing::Target& t) {
    if (t.button) return t.button->owner()->name;
    if (t.collider) {
        auto* m = t.collider->owner()->Get<Map>();
        return m && m->map ? "level " + std::to_string(m->map->Level) : t.collider->owner()->name;
    }
    return "";
}

// Tab until the named target has the focus; false when a whole round did not find it.
bool TabTo(TestWorld& w, const std::string& name) {
    for (int i = 0; i < 64; ++i) {
        if (FocusRing::ring->HasFocus() && Name(FocusRing::ring->Focused()) == name) return true;
        Key(w, Key::Tab);
    }
    return false;
}

void StepUntil(TestWorld& w, const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) w.Step();
}

TEST(KeyboardScreens, FromHomeThroughTheMapIntoALevelWithKeysAlone) {
    TestWorld w;
    RegisterProgressScenes();
    StoreProgress(3);
    InstallAccessibility();
    w.LoadScene("HomeScene");
    w.Step(3);
    ASSERT_TRUE(TabTo(w, "Arcade"));
    Key(w, Key::Enter);
    StepUntil(w, [] {
        return Engine::Get().ActiveScene() == "MapScene" && DataLoader::Data &&
               DataLoader::Data->Built();
    });
    ASSERT_EQ(Engine::Get().ActiveScene(), "MapScene");
    w.Step(3);

    ASSERT_TRUE(TabTo(w, "level 2"));
    Key(w, Key::Enter);
    w.Step(3);
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    EXPECT_EQ(CameraMovement::mcamera->map->Level, 2);
    // The popup's cover hides the levels: only its own buttons take the keys now.
    for (const auto& t : FocusRing::ring->Targets()) EXPECT_NE(t.button, nullptr) << Name(t);
    ASSERT_TRUE(TabTo(w, "Play"));
    Key(w, Key::Enter);
    StepUntil(w, [] { return Engine::Get().ActiveScene() == "PlayScene"; });
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
}

TEST(KeyboardScreens, TheArrowsWalkTheMapAndItScrollsToTheFocusedLevel) {
    TestWorld w;
    StoreProgress(30);
    InstallAccessibility();
    OpenMap(w);
    w.Step(3);
    ASSERT_TRUE(TabTo(w, "level 30"));
    const float top = CameraY();
    std::vector<int> visited;
    for (int i = 0; i < 60 && Name(FocusRing::ring->Focused()) != "level 1"; ++i) {
        Key(w, Key::Down);
        auto t = FocusRing::ring->Focused();
        ASSERT_NE(t.collider, nullptr);
        visited.push_back(t.collider->owner()->Get<Map>()->map->Level);
        // the map has scrolled so the focused level stands on the screen
        EXPECT_LE(std::fabs(t.centre.y), 400.0f) << Name(t);
    }
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.back(), 1);
    EXPECT_LT(CameraY(), top - 5.0f);
    // Enter on it opens its popup, as a tap would.
    Key(w, Key::Enter);
    w.Step(3);
    ASSERT_TRUE(CameraMovement::mcamera->isPopup);
    EXPECT_EQ(CameraMovement::mcamera->map->Level, 1);
}

}  // namespace
}  // namespace velmora::test
