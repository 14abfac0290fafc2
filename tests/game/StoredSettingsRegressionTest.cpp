// Settings values that only a damaged or hand-edited store can hold, where the game reads
// them back as positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MapTestSupport.h"
#include "platform/core/SettingsStore.h"
#include "progress/CameraMovement.h"

namespace velmora {
namespace {

// The map's camera and marker come back from "LASTPOS"/"LASTPOSX". NaN used to put the
// camera nowhere, so the map showed nothing and took no sensible scroll.
TEST(StoredSettingsRegression, TheMapOpensSomewhereWhateverLastposHolds) {
    float fresh = 0;
    {
        test::TestWorld w;
        test::StoreProgress(30);
        test::OpenMap(w);
        fresh = test::CameraY();
    }
    struct Case {
        const char* name;
        float value;
        bool likeFresh;
    };
    const Case cases[] = {{"nan", std::numeric_limits<float>::quiet_NaN(), true},
                          {"infinity", std::numeric_limits<float>::infinity(), false},
                          {"minus infinity", -std::numeric_limits<float>::infinity(), false},
                          {"huge", 3e38f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        SettingsStore::Get().SetFloat("LASTPOS", c.value);
        SettingsStore::Get().SetFloat("LASTPOSX", c.value);
        test::StoreProgress(30);
        test::OpenMap(w);
        w.Step(30);
        EXPECT_TRUE(std::isfinite(test::CameraY()));
        if (c.likeFresh) {
            EXPECT_EQ(test::CameraY(), fresh);
        }
        ASSERT_NE(CameraMovement::mcamera, nullptr);
        if (GameObject* marker = CameraMovement::mcamera->StarPoint) {
            EXPECT_TRUE(std::isfinite(marker->transform.localPosition.x));
            EXPECT_TRUE(std::isfinite(marker->transform.localPosition.y));
        }
    }
}

}  // namespace
}  // namespace velmora
