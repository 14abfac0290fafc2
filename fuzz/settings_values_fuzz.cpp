// The values in the settings store, as a damaged or hand-edited store holds them: each of
// the game's keys gets an int, a float (any bit pattern, NaN included), a text or nothing,
// and the game starts up through the loading screen and the home screen onto the map.
#include <cstring>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "progress/DataLoader.h"
#include "progress/Map.h"
#include "progress/PlayerUtils.h"
#include "scenes/LoadingScene.h"
#include "velmora-sim/Simulator.h"

using namespace velmora;

namespace {

const char* const kKeys[] = {"DATA",
                             "one",
                             "LASTPOS",
                             "LASTPOSX",
                             "classichightscore",
                             "UseHint",
                             "MUSIC",
                             "SOUND",
                             "OPEN_GAME_COUNT",
                             "RATE_COUNT",
                             "FirstTimeOpenApp",
                             "NOTIF",
                             "OpenApp_FirstTime",
                             "Version",
                             "DataListApp",
                             "ComfortMusicVolume",
                             "ComfortSoundVolume",
                             "ComfortHighContrast",
                             "ComfortReducedMotion"};

// Reads the input front to back; past its end every read is zero.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return v;
    }
    std::string Text() {
        std::size_t n = Byte();
        n = n == 255 ? 2000 + Byte() * 8 : n;  // now and then a long one
        std::string s;
        for (std::size_t i = 0; i < n && at < size; ++i) s += char(Byte());
        return s;
    }
};

template <class Pred>
bool StepUntil(sim::Simulator& sim, Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) sim.Frames(1);
    return done();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    std::ostringstream quiet;
    sim::Simulator sim(quiet, 1);
    fuzz::Quiet();
    auto& store = SettingsStore::Get();
    Reader in{data, size};
    for (const char* key : kKeys) {
        switch (in.Byte() % 4) {
            case 0:
                break;  // absent
            case 1:
                store.SetInt(key, int(in.Word()));
                break;
            case 2: {
                std::uint32_t bits = in.Word();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                store.SetFloat(key, f);
                break;
            }
            default:
                store.SetString(key, in.Text());
                break;
        }
    }
    DataLoader::MyData = PlayerUtils().Load();

    Engine::Get().LoadSceneNow(kLoadingScene);
    FUZZ_CHECK(StepUntil(
        sim, [] { return Engine::Get().ActiveScene() == "HomeScene"; }, 600));
    sim.Frames(30);
    Engine::Get().LoadSceneNow("MapScene");
    FUZZ_CHECK(StepUntil(
        sim, [] { return DataLoader::Data && DataLoader::Data->Built(); }, 600));
    sim.Frames(60);
    FUZZ_CHECK(DataLoader::MyData.size() == std::size_t(PlayerUtils::LEVELS));
    return 0;
}
