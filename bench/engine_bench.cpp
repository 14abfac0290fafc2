// One headless frame of a busy scene: 200 objects, each with a behaviour that runs a
// sequence and an animation player looping a clip.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"

namespace velmora {
namespace {

struct Bobber : Behaviour {
    float phase = 0;
    void Update() override { phase += Time::deltaTime; }
    // An endless sequence: it suspends at both waits, so each pass costs two resumes and one scale
    // write. With phase at 10 seconds the scale is 1.1.
    Seq Pulse() {
        for (;;) {
            co_await Wait(0.1f);
            gameObject().transform.localScale.x = 1.0f + 0.01f * phase;
            co_await NextFrame();
        }
    }
    void Start() override { StartSequence(Pulse()); }
};

void BM_HeadlessFrame200(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    // One clip is shared by all 200 animators, so its keys exist once and only playback is per
    // object.
    auto clip = std::make_shared<Clip>();
    clip->name = "Idle";
    clip->loop = true;
    clip->Add("", AnimProp::PosY, {{0, 0}, {0.5f, 0.2f}, {1, 0}}, true)
        .Add("", AnimProp::ColorA, {{0, 1}, {1, 0.5f}});
    for (int i = 0; i < 200; ++i) {
        auto* o = GameObject::Create("obj");
        o->transform.localPosition = {float(i % 7), float(i / 7), 0};
        o->AddComponent<Sprite>();
        o->AddComponent<Bobber>();
        auto& a = o->AddComponent<Animator>();
        a.AddClip(clip);
        a.Play("Idle");
    }
    // The first frame runs untimed, which keeps its one-off start-up work out of the measurement.
    Engine::Get().Frame(1.0f / 60);
    for (auto _ : state) Engine::Get().Frame(1.0f / 60);
    // Leaves none of the 200 objects behind for a benchmark that runs next in the same process.
    Engine::Reset();
}
BENCHMARK(BM_HeadlessFrame200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
