#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

using test::TestWorld;

std::vector<std::string> g_trace;

struct Recorder : Behaviour {
    std::string tag = "r";
    void Awake() override { g_trace.push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag + ".Start"); }
    void Update() override { g_trace.push_back(tag + ".Update"); }
    void LateUpdate() override { g_trace.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
};

struct TraceRenderer : FrameRenderer {
    void Render() override { g_trace.push_back("draw"); }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    TestWorld w;
    Recorder& Make(const std::string& tag, GameObject* parent = nullptr) {
        Engine::AwakeBatch batch;  // set the tag before Awake, as a scene builder would
        auto* o = GameObject::Create(tag, parent);
        auto& r = o->AddComponent<Recorder>();
        r.tag = tag;
        return r;
    }
    static bool Has(const std::string& s) {
        for (auto& t : g_trace)
            if (t == s) return true;
        return false;
    }
    static int IndexOf(const std::string& s) {
        for (size_t i = 0; i < g_trace.size(); ++i)
            if (g_trace[i] == s) return int(i);
        return -1;
    }
};

Seq Steps(std::string tag) {
    g_trace.push_back(tag + ":begin");
    co_await NextFrame();
    g_trace.push_back(tag + ":next");
    co_await EndOfFrame();
    g_trace.push_back(tag + ":eof");
}

TEST_F(EngineTest, FrameOrderPlacesSequencesBetweenUpdateAndDrawing) {
    TraceRenderer renderer;
    Engine::Get().SetRenderer(&renderer);
    auto& r = Make("a");
    w.Step();  // Start + first Update
    g_trace.clear();
    r.StartSequence(Steps("s"));
    EXPECT_EQ(g_trace, std::vector<std::string>{"s:begin"});  // runs at once up to its first wait
    w.Step();
    std::vector<std::string> want{"s:begin", "a.Update", "s:next", "a.LateUpdate", "draw", "s:eof"};
    EXPECT_EQ(g_trace, want);
    Engine::Get().SetRenderer(nullptr);
}

// Waits for the end of the frame or a fixed step, again and again: each wait is over at the
// first such point after it began, never at the one that began it, whether the sequence
// waits again from inside that pass or another sequence starts there.
Seq EveryEndOfFrame(std::string tag, int times) {
    for (int i = 0; i < times; ++i) {
        co_await EndOfFrame();
        g_trace.push_back(tag + ":eof" + std::to_string(i));
    }
}
Seq EveryFixedStep(int* steps, int times) {
    for (int i = 0; i < times; ++i) {
        co_await FixedStep();
        ++*steps;
    }
}
Seq StartsAnotherAtTheEnd(Behaviour* b) {
    co_await EndOfFrame();
    g_trace.push_back("starter:eof");
    b->StartSequence(EveryEndOfFrame("late", 1));
}

TEST_F(EngineTest, EndOfFrameAndFixedStepWaitsEndOncePerPassInTheFollowingPass) {
    TraceRenderer renderer;
    Engine::Get().SetRenderer(&renderer);
    auto& r = Make("a");
    w.Step();
    g_trace.clear();
    r.StartSequence(EveryEndOfFrame("s", 3));
    r.StartSequence(StartsAnotherAtTheEnd(&r));
    w.Step();
    w.Step();
    w.Step();
    w.Step();  // nothing waits any more: a frame without end-of-frame sequences
    std::vector<std::string> want{"a.Update",     "a.LateUpdate", "draw", "s:eof0", "starter:eof",
                                  "a.Update",     "a.LateUpdate", "draw", "s:eof1", "late:eof0",
                                  "a.Update",     "a.LateUpdate", "draw", "s:eof2", "a.Update",
                                  "a.LateUpdate", "draw"};
    EXPECT_EQ(g_trace, want);
    // 1/60 s frames on 0.02 s fixed steps: five steps in six frames, a wait over per step,
    // and a frame with no step ends none.
    int steps = 0;
    r.StartSequence(EveryFixedStep(&steps, 100));
    w.Step(6);
    EXPECT_EQ(steps, 5);
    Engine::Get().SetRenderer(nullptr);
}

TEST_F(EngineTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    w.Step();
    EXPECT_LT(IndexOf("a.Start"), IndexOf("a.Update"));
}

TEST_F(EngineTest, AwakeBatchLetsBuildersSetFieldsFirst) {
    {
        Engine::AwakeBatch batch;
        auto* o = GameObject::Create("x");
        auto& r = o->AddComponent<Recorder>();
        r.tag = "configured";
        EXPECT_TRUE(g_trace.empty());
    }
    EXPECT_EQ(g_trace, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(EngineTest, InactiveObjectAwakesOnFirstActivation) {
    auto* o = GameObject::Create("x", nullptr, false);
    o->AddComponent<Recorder>().tag = "late";
    EXPECT_TRUE(g_trace.empty());
    o->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    o->SetActive(false);
    EXPECT_EQ(g_trace.back(), "late.OnDisable");
}

Seq WaitFor(float s, bool* flag) {
    co_await Wait(s);
    *flag = true;
}

TEST_F(EngineTest, WaitUsesScaledTimeAndStandsStillAtScaleZero) {
    auto& r = Make("a");
    bool done = false;
    r.StartSequence(WaitFor(0.2f, &done));
    w.Step(11);
    EXPECT_FALSE(done);
    w.Step();
    EXPECT_TRUE(done);

    bool frozen = false;
    r.StartSequence(WaitFor(0.1f, &frozen));
    Time::timeScale = 0;
    w.Advance(1.0f);
    EXPECT_FALSE(frozen);
    EXPECT_TRUE(Has("a.Update"));  // Update still runs at scale 0
    Time::timeScale = 1;
    w.Advance(0.1f);
    EXPECT_TRUE(frozen);
}

TEST_F(EngineTest, WaitZeroStillLastsOneFrame) {
    auto& r = Make("a");
    bool done = false;
    r.StartSequence(WaitFor(0.0f, &done));
    EXPECT_FALSE(done);
    w.Step();
    EXPECT_TRUE(done);
}

Seq Forever(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

TEST_F(EngineTest, SequenceStopsWithItsOwner) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (Case c : {Case{"destroyed", true}, Case{"deactivated", false}}) {
        SCOPED_TRACE(c.name);
        auto& r = Make("owner");
        int ticks = 0;
        r.StartSequence(Forever(&ticks));
        w.Step(3);
        EXPECT_EQ(ticks, 3);
        if (c.destroy)
            Destroy(&r.gameObject());
        else
            r.gameObject().SetActive(false);
        w.Step(3);
        EXPECT_LE(ticks, 4);  // a destroy takes effect at the end of its frame
        int frozen = ticks;
        w.Step(3);
        EXPECT_EQ(ticks, frozen);
    }
}

Seq Inner(std::vector<int>* out) {
    out->push_back(1);
    co_await Wait(0.1f);
    out->push_back(2);
}
Seq Outer(std::vector<int>* out) {
    co_await Inner(out);
    out->push_back(3);
    co_await Inner(out);
    out->push_back(4);
}

TEST_F(EngineTest, NestedSequencesRunToTheirEndInOrder) {
    auto& r = Make("a");
    std::vector<int> out;
    auto h = r.StartSequence(Outer(&out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    w.Advance(0.1f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 1}));
    w.Advance(0.1f);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 1, 2, 4}));
    EXPECT_FALSE(h.Running());
}

Seq Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad data");
}

TEST_F(EngineTest, AFailingSequenceIsLoggedAndTheFrameGoesOn) {
    auto& r = Make("a");
    r.StartSequence(Throws());
    w.Step(2);
    EXPECT_TRUE(w.Logged("Sequence failed: bad data"));
}

Seq UntilThenFixed(int* flag, int* stage) {
    co_await WaitUntil([flag] { return *flag == 1; });
    *stage = 1;
    co_await FixedStep();
    *stage = 2;
}

TEST_F(EngineTest, WaitUntilAndFixedStep) {
    auto& r = Make("a");
    int flag = 0, stage = 0;
    r.StartSequence(UntilThenFixed(&flag, &stage));
    w.Step(5);
    EXPECT_EQ(stage, 0);
    flag = 1;
    w.Step();
    EXPECT_EQ(stage, 1);
    w.Step(2);  // 1/60 s frames reach a 0.02 s fixed step within two frames
    EXPECT_EQ(stage, 2);
}

TEST_F(EngineTest, HandleEmptiesAtTheEndOfTheFrameOfTheDestroy) {
    auto& r = Make("victim");
    Handle<GameObject> h = &r.gameObject();
    Handle<Recorder> hr = &r;
    Destroy(h);
    EXPECT_TRUE(h);  // still there until the frame ends
    w.Step();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(Has("victim.OnDestroy"));
}

TEST_F(EngineTest, DestroyWithDelayWaitsScaledTime) {
    auto* o = GameObject::Create("later");
    Handle<GameObject> h = o;
    Destroy(o, 0.5f);
    w.Advance(0.45f);
    EXPECT_TRUE(h);
    w.Advance(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(EngineTest, DestroyingAParentTakesItsChildren) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.gameObject());
    Handle<Recorder> hc = &child;
    Destroy(&parent.gameObject());
    w.Step();
    EXPECT_FALSE(hc);
    EXPECT_TRUE(Has("c.OnDestroy"));
}

struct Keeper : Behaviour {
    static inline Keeper* instance = nullptr;
    void Awake() override {
        if (instance && instance != this) {
            Destroy(&gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

TEST_F(EngineTest, SceneLoadKeepsTheFirstPersistentInstanceAndReplacesTheRest) {
    auto& e = Engine::Get();
    e.RegisterScene("A", [] {
        GameObject::Create("keeper")->AddComponent<Keeper>();
        GameObject::Create("scenery");
    });
    w.LoadScene("A");
    Keeper* first = Keeper::instance;
    ASSERT_NE(first, nullptr);
    Handle<GameObject> scenery = e.FindRoot("scenery");
    e.LoadScene("A");
    EXPECT_EQ(e.PendingScene(), "A");
    w.Step(2);
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_FALSE(scenery);
    int keepers = 0;
    for (auto& r : e.Roots()) keepers += r->name == "keeper";
    EXPECT_EQ(keepers, 1);
    EXPECT_NE(e.FindRoot("scenery"), nullptr);
}

struct EventSink : Behaviour {
    int hits = 0;
    void Awake() override {
        OnEvent("Ping", [this] { ++hits; });
    }
};

TEST_F(EngineTest, ClipCurvesApplyAndEventsFireOnceAtTheirTime) {
    auto* o = GameObject::Create("anim");
    auto& sink = o->AddComponent<EventSink>();
    auto& anim = o->AddComponent<Animator>();
    auto clip = std::make_shared<Clip>();
    clip->name = "Move";
    clip->Add("", AnimProp::PosX, {{0, 0}, {0.5f, 5}}).Event(0.25f, "Ping");
    anim.AddClip(clip);
    anim.Play("Move");
    w.Advance(0.2f);
    EXPECT_EQ(sink.hits, 0);
    w.Advance(0.1f);
    EXPECT_EQ(sink.hits, 1);
    w.Advance(0.4f);
    EXPECT_EQ(sink.hits, 1);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, 5.0f);
    EXPECT_FALSE(anim.IsPlaying());
}

// The animator searches a curve's keys from where the play head was the frame before; it
// must land on the same pair, and so the same value to the bit, as a search from scratch,
// whichever way and however far the head moved.
TEST(CurveTest, SearchFromTheLastPairAgreesWithASearchFromScratch) {
    struct Case {
        const char* name;
        std::vector<Keyframe> keys;
        bool smooth;
    };
    const std::vector<Case> cases = {
        {"two keys", {{0, 1}, {0.5f, 3}}, false},
        {"three keys, eased", {{0, 0}, {0.22f, 1.12f}, {0.32f, 1}}, true},
        {"six keys", {{0, 0}, {0.08f, 14}, {0.24f, -14}, {0.36f, 10}, {0.46f, 0}, {1, 0}}, true},
        {"keys sharing a time", {{0, 0}, {0.2f, 1}, {0.2f, 5}, {0.2f, 7}, {0.6f, 2}}, false},
        {"starting late", {{0.1f, 4}, {0.3f, 8}, {0.9f, 1}}, false},
        {"one key", {{0.3f, 2}}, false},
        {"none", {}, false},
    };
    // Forward by frames, a loop's wrap back to the start, jumps both ways, and the ends.
    std::vector<float> heads;
    for (int f = 0; f <= 70; ++f) heads.push_back(float(f) / 60);
    for (float t : {0.05f, 0.2f, 0.19999f, 0.2f, 0.95f, 0.0f, -1.0f, 0.31f, 0.07f, 2.0f, 0.5f})
        heads.push_back(t);
    for (const Case& c : cases) {
        Curve curve{"", AnimProp::PosX, c.keys, c.smooth};
        keys::Cursor cursor;
        for (size_t i = 0; i < heads.size(); ++i) {
            const float t = heads[i];
            const float expected = curve.Eval(t);
            const float got = curve.EvalFrom(t, cursor);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                << c.name << ", head " << i << " at " << t << ": " << got << " vs " << expected;
        }
    }
}

// What a clip writes: the transform of its object or a child, and a colour channel of every
// picture on the object (sprite, image and text alike).
TEST_F(EngineTest, ClipsWriteTransformsOfChildrenAndTheColourOfEveryPicture) {
    auto* o = GameObject::Create("fx");
    auto& text = o->AddComponent<UiText>();
    auto& image = o->AddComponent<UiImage>();
    auto* child = GameObject::Create("Spark", o);
    auto& anim = o->AddComponent<Animator>();
    auto clip = std::make_shared<Clip>();
    clip->name = "Fade";
    clip->Add("", AnimProp::ColorA, {{0, 1}, {1, 0}})
        .Add("", AnimProp::ColorG, {{0, 0.5f}, {1, 0.5f}})
        .Add("Spark", AnimProp::Rotation, {{0, 0}, {1, 90}})
        .Add("Spark", AnimProp::ScaleY, {{0, 1}, {0.5f, 3}, {1, 2}}, true)
        .Add("Missing", AnimProp::PosX, {{0, 1}, {1, 2}});
    anim.AddClip(clip);
    anim.Play("Fade");
    w.Step(12);
    const float t = anim.PlayTime();  // 11 frames in: the first frame shows the clip's start
    ASSERT_GT(t, 0.1f);
    ASSERT_LT(t, 0.5f);
    EXPECT_FLOAT_EQ(text.color.a, 1 - t);
    EXPECT_FLOAT_EQ(image.color.a, 1 - t);
    EXPECT_FLOAT_EQ(text.color.g, 0.5f);
    EXPECT_FLOAT_EQ(image.color.g, 0.5f);
    EXPECT_FLOAT_EQ(text.color.r, 1.0f);  // no curve: left alone
    EXPECT_FLOAT_EQ(child->transform.localRotation, 90 * t);
    const float u = t / 0.5f;
    EXPECT_FLOAT_EQ(child->transform.localScale.y, 1 + 2 * (u * u * (3 - 2 * u)));
    // The child goes; the clip plays on without it.
    Destroy(child);
    w.Step(24);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(text.color.a, 1 - anim.PlayTime());
    w.Step(30);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FALSE(anim.IsPlaying());
}

// A behaviour with no per-frame hook of its own, between ones that have them.
struct Quiet : Behaviour {};

// Twins play the same clip, one of them on a player only drawn (its curves written only when
// something draws). Whatever happens to the clip, every drawing sees both alike, what a cut
// leaves is written at once, and the clip's events and end keep their frames.
struct Twin {
    GameObject* o = nullptr;
    Sprite* sprite = nullptr;
    GameObject* glow = nullptr;
    Handle<Animator> anim;  // it may be removed
    int halves = 0;
};

Twin MakeTwin(const char* name, bool onlyDrawn, const std::shared_ptr<const Clip>& pulse,
              const std::shared_ptr<const Clip>& rest) {
    Twin t;
    t.o = GameObject::Create(name);
    t.sprite = &t.o->AddComponent<Sprite>();
    t.glow = GameObject::Create("Glow", t.o);
    auto& events = t.o->AddComponent<Quiet>();
    int* halves = &t.halves;
    events.OnEvent("Half", [halves] { ++*halves; });
    t.anim = Handle<Animator>(&t.o->AddComponent<Animator>());
    t.anim->onlyDrawn = onlyDrawn;
    t.anim->AddClip(pulse);
    t.anim->AddClip(rest);
    t.anim->Play("Pulse");
    return t;
}

std::vector<std::uint32_t> Shown(const Twin& t) {
    const Transform& a = t.o->transform;
    return {std::bit_cast<std::uint32_t>(a.localScale.x),
            std::bit_cast<std::uint32_t>(a.localPosition.x),
            std::bit_cast<std::uint32_t>(t.sprite->color.a),
            std::bit_cast<std::uint32_t>(t.glow->transform.localRotation)};
}

TEST_F(EngineTest, APlayerOnlyDrawnShowsEveryDrawingWhatAnyPlayerWould) {
    auto pulse = std::make_shared<Clip>();
    pulse->name = "Pulse";
    pulse->Add("", AnimProp::ScaleX, {{0, 1}, {0.5f, 2}, {1, 1}}, true)
        .Add("", AnimProp::ColorA, {{0, 1}, {1, 0}})
        .Add("Glow", AnimProp::Rotation, {{0, 0}, {0.4f, 30}, {1, 90}})
        .Event(0.5f, "Half");
    auto rest = std::make_shared<Clip>();
    rest->name = "Rest";
    rest->Add("", AnimProp::PosX, {{0, 0}, {0.3f, 1}});
    struct Case {
        const char* name;
        void (*cut)(Twin&);  // at frame 20 to both, or none
        bool loop;
    };
    const Case cases[] = {
        {"played to its end", nullptr, false},
        {"looping", nullptr, true},
        {"cut short by another clip", [](Twin& t) { t.anim->Play("Rest"); }, false},
        {"stopped", [](Twin& t) { t.anim->Stop(); }, false},
        {"its player switched off", [](Twin& t) { t.anim->enabled = false; }, false},
        {"its object made inactive", [](Twin& t) { t.o->SetActive(false); }, false},
        {"its player removed", [](Twin& t) { Destroy(t.anim.get()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pulse->loop = c.loop;
        Twin drawn = MakeTwin("drawn", true, pulse, rest);
        Twin plain = MakeTwin("plain", false, pulse, rest);
        DrawList list;
        bool deferred = false;
        for (int frame = 1; frame <= 100; ++frame) {
            if (frame == 20 && c.cut) {
                c.cut(drawn);
                c.cut(plain);
                // Play and Stop write what the cut clip showed at once.
                if (drawn.anim && (drawn.anim->IsPlaying("Rest") || !drawn.anim->IsPlaying())) {
                    EXPECT_EQ(Shown(drawn), Shown(plain)) << "cut";
                }
            }
            w.Step();
            deferred |= Shown(drawn) != Shown(plain);
            EXPECT_EQ(drawn.halves, plain.halves) << frame;
            ASSERT_EQ(bool(drawn.anim), bool(plain.anim)) << frame;
            if (drawn.anim) {
                EXPECT_EQ(drawn.anim->IsPlaying(), plain.anim->IsPlaying()) << frame;
            }
            if (frame % 7 == 0 || frame > 80) {
                BuildDrawList(list);
                ASSERT_EQ(Shown(drawn), Shown(plain)) << frame;
            }
        }
        EXPECT_TRUE(deferred) << "nothing drew, yet every frame was written";
        EXPECT_EQ(plain.halves, c.loop ? 2 : c.cut ? 0 : 1);
        Destroy(drawn.o);
        Destroy(plain.o);
        w.Step();
    }
    // With a renderer installed every frame is written as it is played.
    TraceRenderer renderer;
    Engine::Get().SetRenderer(&renderer);
    Twin drawn = MakeTwin("drawn", true, pulse, rest);
    Twin plain = MakeTwin("plain", false, pulse, rest);
    for (int frame = 1; frame <= 40; ++frame) {
        w.Step();
        ASSERT_EQ(Shown(drawn), Shown(plain)) << frame;
    }
    Engine::Get().SetRenderer(nullptr);
}

TEST_F(EngineTest, PerFrameCallsKeepTheOrderTheBehavioursCameIn) {
    auto& a = Make("a");
    GameObject::Create("q")->AddComponent<Quiet>();
    auto& b = Make("b");
    Make("c");
    w.Step();
    g_trace.clear();
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "c.LateUpdate"}));
    // Switched off and on again, one is called again in its old place; a destroyed one is gone
    // and a new one comes last.
    b.enabled = false;
    w.Step();
    b.enabled = true;
    Destroy(&a.gameObject());
    w.Step();
    Make("d");
    g_trace.clear();
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"d.Start", "b.Update", "c.Update", "d.Update",
                                                 "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

// Says its tag when its clip's event "Hit" fires; "Kick" starts another animator's clip.
struct Caller : Behaviour {
    std::string tag;
    Animator* kicks = nullptr;
    void Awake() override {
        OnEvent("Hit", [this] { g_trace.push_back(tag); });
        OnEvent("Kick", [this] {
            g_trace.push_back(tag + ">");
            if (kicks) kicks->Play("Go");
        });
    }
};

Animator& Animated(const std::string& tag, const char* event = "Hit") {
    auto* o = GameObject::Create(tag);
    o->AddComponent<Caller>().tag = tag;
    auto& anim = o->AddComponent<Animator>();
    auto clip = std::make_shared<Clip>();
    clip->name = "Go";
    clip->Add("", AnimProp::PosX, {{0, 0}, {1, 1}}).Event(0, event);
    anim.AddClip(clip);
    return anim;
}

TEST_F(EngineTest, AnimatorsAdvanceInTheOrderTheyCameWhateverOrderTheirClipsStarted) {
    Animator& a = Animated("a");
    Animator& b = Animated("b");
    Animator& c = Animated("c");
    c.Play("Go");
    a.Play("Go");
    b.Play("Go");
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a", "b", "c"}));

    // A clip started by an event during the pass plays in that pass when its animator comes
    // later, and from the next one when it came earlier.
    Animator& early = Animated("early");
    Animator& kicker = Animated("kicker", "Kick");
    Animator& late = Animated("late");
    kicker.gameObject().Get<Caller>()->kicks = &late;
    kicker.Play("Go");
    g_trace.clear();
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"kicker>", "late"}));
    kicker.gameObject().Get<Caller>()->kicks = &early;
    kicker.Play("Go");
    g_trace.clear();
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"kicker>"}));
    g_trace.clear();
    w.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"early"}));
}

struct TouchProbe : Behaviour {
    int downs = 0;
    void OnTouchDown() override { ++downs; }
};

TEST_F(EngineTest, PointQueryAndTouchPickTheNearestCollider) {
    auto* camObj = GameObject::Create("cam");
    camObj->transform.localPosition = {0, 0, -10};
    camObj->AddComponent<Camera>().orthographicSize = 5;
    auto* back = GameObject::Create("back");
    back->transform.localPosition = {0, 0, 0};
    back->AddComponent<BoxCollider2D>().size = {4, 4};
    auto& backProbe = back->AddComponent<TouchProbe>();
    auto* front = GameObject::Create("front");
    front->transform.localPosition = {0, 0, -1};
    front->AddComponent<BoxCollider2D>().size = {2, 2};
    auto& frontProbe = front->AddComponent<TouchProbe>();

    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->owner(), front);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f})->owner(), back);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    front->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->owner(), back);
    front->SetActive(true);

    w.Tap({0.5f, 0.5f});
    EXPECT_EQ(frontProbe.downs, 1);
    EXPECT_EQ(backProbe.downs, 0);
}

TEST_F(EngineTest, TheWorldFillsTheScreenAndTheCanvasKeepsTheDesignShape) {
    auto* camObj = GameObject::Create("cam");
    camObj->transform.localPosition = {3, 4, -10};
    auto& cam = camObj->AddComponent<Camera>();
    cam.orthographicSize = 5;
    struct Case {
        int w, h;
        float top, bottom;  // safe-area insets
    };
    const Case cases[] = {{480, 800, 0, 0},   {1920, 1080, 0, 0}, {960, 2400, 0, 0},
                          {390, 844, 47, 34}, {360, 640, 0, 0},   {412, 915, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSafeArea(c.top, 0, c.bottom, 0);
        Screen::SetWindow(c.w, c.h);
        EXPECT_EQ(Screen::viewW, float(c.w));
        EXPECT_EQ(Screen::viewH, float(c.h));
        EXPECT_NEAR(Screen::canvasW / Screen::canvasH, 0.6f, 1e-5);
        const float expectW = std::min(float(c.w), (c.h - c.top - c.bottom) * 0.6f);
        EXPECT_NEAR(Screen::canvasW, expectW, 1e-3);
        EXPECT_GE(Screen::canvasY, c.top - 1e-3);
        EXPECT_LE(Screen::canvasY + Screen::canvasH, c.h - c.bottom + 1e-3);
        for (Vec3 p : {Vec3{3, 4}, Vec3{0, 0}, Vec3{4.5f, 8.9f}}) {
            Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-4);
            EXPECT_NEAR(back.y, p.y, 1e-4);
        }
        // The canvas's corners are the design view's corners, so the user interface stays
        // where the design put it over the world; past them the world goes on.
        Vec3 tl = cam.ScreenToWorldPoint({Screen::canvasX, Screen::canvasY});
        EXPECT_NEAR(tl.x, 3 - 5 * 0.6f, 1e-4);
        EXPECT_NEAR(tl.y, 9, 1e-4);
        EXPECT_NEAR(cam.CanvasUnitsPerWorldUnit(), 80, 1e-3);
        EXPECT_GE(cam.ViewHalfHeight(), 5 - 1e-4);
    }
    // A camera that fits itself shows its size over the whole screen's height.
    Screen::SetSafeArea(0, 0, 0, 0);
    Screen::SetWindow(390, 844);
    cam.fitsItself = true;
    EXPECT_NEAR(cam.ViewHalfHeight(), 5, 1e-4);
    EXPECT_NEAR(cam.ScreenToWorldPoint({195, 0}).y, 4 + 5, 1e-3);
    Screen::SetWindow(480, 800);
}

// A strip at the bottom (a banner) is kept clear of the canvas like an inset: the canvas is
// the largest design-shaped rectangle above it, while the cards' frame keeps the canvas's
// full size with its bottom on the safe area's, so the strip's card sits at the screen's
// bottom. Without a strip both are the plain canvas again.
TEST_F(EngineTest, ABottomStripIsKeptClearOfTheCanvas) {
    struct Case {
        int w, h;
        float top, bottom;  // safe-area insets
    };
    const Case cases[] = {
        {480, 800, 0, 0}, {390, 844, 47, 34}, {1920, 1080, 0, 0}, {960, 2400, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSafeArea(c.top, 0, c.bottom, 0);
        Screen::SetBottomStrip(0);
        Screen::SetWindow(c.w, c.h);
        const float plainX = Screen::canvasX, plainY = Screen::canvasY, plainW = Screen::canvasW;
        EXPECT_EQ(Screen::cardsX, plainX);
        EXPECT_EQ(Screen::cardsY, plainY);
        EXPECT_EQ(Screen::cardsW, plainW);

        Screen::SetBottomStrip(50);
        Screen::SetWindow(c.w, c.h);
        const float scale = plainW / 480;
        EXPECT_NEAR(Screen::cardsW, plainW, 1e-3);
        EXPECT_NEAR(Screen::cardsY + Screen::cardsH, c.h - c.bottom, 1e-3);
        const float stripTop = c.h - c.bottom - 50 * scale;
        EXPECT_NEAR(Screen::canvasW / Screen::canvasH, 0.6f, 1e-5);
        EXPECT_LE(Screen::canvasY + Screen::canvasH, stripTop + 1e-3);
        EXPECT_GE(Screen::canvasY, c.top - 1e-3);
        // As big as the room above the strip allows.
        EXPECT_NEAR(Screen::canvasW, std::min(float(c.w), (stripTop - c.top) * 0.6f), 1e-3);
        // The canvas's own mapping still goes both ways.
        const Vec2 p = Screen::ToCanvas(Screen::FromCanvas({0, -378}));
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.y, -378, 1e-3);

        Screen::SetBottomStrip(0);
        Screen::SetWindow(c.w, c.h);
        EXPECT_EQ(Screen::canvasX, plainX);
        EXPECT_EQ(Screen::canvasY, plainY);
        EXPECT_EQ(Screen::canvasW, plainW);
    }
    Screen::SetSafeArea(0, 0, 0, 0);
    Screen::SetWindow(480, 800);
}

TEST_F(EngineTest, ButtonClicksOnlyWhenReleasedOnIt) {
    auto* root = GameObject::Create("ui");
    root->AddComponent<Canvas>();
    auto* b = GameObject::Create("btn", root);
    b->transform.localPosition = {0, 100, 0};
    b->AddComponent<UiImage>().size = {120, 60};
    int clicks = 0;
    b->AddComponent<UiButton>().onClick = [&] { ++clicks; };
    w.TapCanvas({10, 110});
    EXPECT_EQ(clicks, 1);
    // pressed on it, released elsewhere: no click
    Input::PushDown(Screen::FromCanvas({0, 100}));
    w.Step();
    Input::PushMove(Screen::FromCanvas({0, -200}));
    w.Step();
    Input::PushUp(Screen::FromCanvas({0, -200}));
    w.Step();
    EXPECT_EQ(clicks, 1);
    b->GetInChildren<UiButton>()->interactable = false;
    w.TapCanvas({0, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, RandomIsRepeatableAndRespectsItsBounds) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 7));
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 7), a[i]);
    bool sawSix = false;
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        sawSix |= v == 6;
    }
    EXPECT_TRUE(sawSix);
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

Seq WaitOnShared(std::shared_ptr<int> value, int* seen) {
    // A predicate holding a shared pointer: named first, as WaitUntil asks.
    auto ready = [value] { return *value == 2; };
    co_await WaitUntil(ready);
    *seen = *value;
}

TEST_F(EngineTest, WaitUntilKeepsAnOwningPredicateAliveExactlyOnce) {
    auto& r = Make("a");
    auto value = std::make_shared<int>(1);
    int seen = 0;
    r.StartSequence(WaitOnShared(value, &seen));
    w.Step(3);
    EXPECT_EQ(seen, 0);
    *value = 2;
    w.Step();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(value.use_count(), 1);  // the sequence and its predicate released their copies
}

}  // namespace
}  // namespace velmora
