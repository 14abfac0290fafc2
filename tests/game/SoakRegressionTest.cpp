// What the soak's per-frame invariant checks found in long play.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "play/EffectSpawner.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// The energy bar's climb is paid out of EnergyStack a step per frame; the last step used to
// leave it a rounding error below zero for a frame (the soak saw -0.000000 after ~70000
// frames). However many jewels were scored, it never reads below zero.
TEST(SoakRegression, EnergyStackNeverDipsBelowZeroWhileTheBarClimbs) {
    for (int scored = 1; scored <= 20; ++scored) {
        SCOPED_TRACE(scored);
        test::TestWorld w;
        EffectSpawner* fx = nullptr;
        {
            Engine::AwakeBatch batch;
            fx = &GameObject::Create("EffectSpawner")->AddComponent<EffectSpawner>();
        }
        w.Step();
        Handle<EffectSpawner> h(fx);
        for (int i = 0; i < scored; ++i) fx->BonusEffect();
        float lowest = 1;
        for (int frame = 0; frame < 300 && h; ++frame) {
            w.Step();
            lowest = std::min(lowest, h->EnergyStack);
        }
        ASSERT_TRUE(h);
        EXPECT_GE(lowest, 0.0f);
        EXPECT_EQ(h->EnergyStack, 0.0f) << "the climb ends with nothing left over";
    }
}

}  // namespace
}  // namespace velmora
