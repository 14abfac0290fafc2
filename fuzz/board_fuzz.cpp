// A level map that was damaged or made by hand, all the way into play: the 63 codes come
// from the input (the game's own codes mostly, any small number sometimes), the level starts
// on the real play scene, and a few swaps taken from the rest of the input are played while
// the play invariants are checked after every frame.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PlayInvariants.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "velmora-sim/Simulator.h"

using namespace velmora;

namespace {

std::ostringstream g_quiet;
// Made once and never destroyed: the engine it drives is a static that may go first at exit.
sim::Simulator* g_sim = nullptr;
std::string g_broken;

constexpr std::array<int, 16> kCodes = {0, 1, 1, 1, 2, 3, 4, 14, 15, 24, 25, 34, 35, 44, 45, 1};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_sim = new sim::Simulator(g_quiet, 1);
    fuzz::Quiet();
    Engine::Get().AddLateFrameHook([] {
        if (!g_broken.empty()) return;
        if (auto bad = soak::CheckPlayInvariants()) g_broken = *bad;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    g_quiet.str("");
    std::vector<int> codes(63, 1);
    for (std::size_t i = 0; i < 63 && i < size; ++i) {
        const std::uint8_t b = data[i];
        codes[i] = b < 240 ? kCodes[b % kCodes.size()] : int(b) - 250;  // -10 ... 5 now and then
    }
    g_broken.clear();
    g_sim->Seed(size);
    g_sim->SetMapCodes(codes);
    g_sim->StartArcade(7);
    for (std::size_t i = 63; i + 1 < size && i < 63 + 2 * 6; i += 2) {
        const int x = data[i] % 7, y = data[i + 1] % 9;
        const int dir = (data[i] >> 3) % 4;
        const int tx = x + (dir == 0) - (dir == 1), ty = y + (dir == 2) - (dir == 3);
        if (tx < 0 || tx > 6 || ty < 0 || ty > 8) continue;
        g_sim->Drag(x, y, tx, ty);
        g_sim->Frames(40);
    }
    g_sim->Frames(120);
    if (!g_broken.empty()) {
        std::fprintf(stderr, "play invariant broken: %s\n", g_broken.c_str());
        FUZZ_CHECK(g_broken.empty());
    }
    return 0;
}
