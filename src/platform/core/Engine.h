#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace velmora {

class Animator;
class Sprite;
class SpriteMask;
class BoxCollider2D;
class Canvas;

// What draws a frame. The SDL backend draws to a window or an offscreen surface; tests
// may run with none at all.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void Render() = 0;
};

// Input is read at the start of each frame by whoever installs this hook (the input module).
using FrameHook = std::function<void()>;

// The scene graph, the frame loop and the scheduler. One per process; tests Reset() it.
class Engine {
  public:
    static Engine& Get() {
        static Engine engine;
        return engine;
    }
    // Destroys every object (persistent ones too), clears scenes' state, clocks and queues.
    static void Reset();

    // One whole frame of `unscaledDt` seconds in the documented order.
    void Frame(float unscaledDt);

    // --- objects ---------------------------------------------------------------------------
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;
    GameObject* Find(std::string_view name) const;  // any active-or-not object, depth first
    void Destroy(Object* obj, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* obj);
    int ObjectCount() const;

    // --- scenes ----------------------------------------------------------------------------
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Takes effect at the end of the current frame (or of the next one, when called outside).
    void LoadScene(const std::string& name);
    // Builds a scene now (start-up and tests); everything not persistent is destroyed first.
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }
    const std::string& PendingScene() const { return pendingScene_; }

    // --- hooks for the platform modules ------------------------------------------------------
    void SetRenderer(FrameRenderer* r) { renderer_ = r; }
    FrameRenderer* Renderer() const { return renderer_; }
    void AddInputHook(FrameHook h) { inputHooks_.push_back(std::move(h)); }
    void AddLateFrameHook(FrameHook h) { lateFrameHooks_.push_back(std::move(h)); }

    // Registries the render/input modules walk (entries may be null between compactions).
    const std::vector<Sprite*>& Sprites() const { return sprites_; }
    // Counts the changes of Sprites() (a sprite listed or delisted, the holes closed): a list
    // derived from it holds while this and GameObject's activity epoch stay the same.
    std::uint64_t SpriteEdits() const { return spriteEdits_; }
    const std::vector<SpriteMask*>& Masks() const { return masks_; }
    const std::vector<BoxCollider2D*>& Colliders() const { return colliders_; }
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    const std::vector<Animator*>& Animators() const { return animators_; }
    // The animators with a clip playing, kept in the order they came (the animation phase's
    // order).
    const std::vector<Animator*>& Playing() const { return playing_; }
    size_t PlayingAfter(std::uint64_t order) const;  // where the first after `order` stands
    // Counts the list's changes, for walking it while it may change.
    std::uint64_t PlayingEdits() const { return playingEdits_; }
    std::uint64_t LastAnimatorOrder() const { return animatorOrder_; }
    void SetPlaying(Animator* a, bool on);
    // Bumped whenever something that changes the picture may have happened (used by the
    // backends to skip redrawing a still screen).
    std::uint64_t ChangeCounter() const { return changes_; }
    void MarkChanged() { ++changes_; }

    // --- scheduler (used by Behaviour and the waits) -------------------------------------------
    void Schedule(std::shared_ptr<SeqSlot> slot) { slots_.push_back(std::move(slot)); }
    std::uint64_t NextSerial() { return ++serial_; }
    // A wait for the end of the frame or a fixed step began. Every such wait standing when
    // its pass begins is over in that pass, so a pass with none begun since the last one
    // would resume nothing and is left out.
    void CountWait(WaitKind kind) {
        if (kind == WaitKind::EndOfFrame) ++endOfFrameWaits_;
        if (kind == WaitKind::FixedStep) ++fixedStepWaits_;
    }
    void Resume(SeqSlot& slot);
    int PendingSequences() const;

    // Awake/OnEnable of components added inside a batch wait until the batch ends, so that a
    // builder can set fields first (like a scene file would). Batches nest.
    class AwakeBatch {
      public:
        AwakeBatch();
        ~AwakeBatch();
    };

    // Called by GameObject/Component plumbing.
    void Register(Component* c);
    void Unregister(Component* c);
    void AddRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    void QueueAwake(Behaviour* b);
    bool InBatch() const { return batchDepth_ > 0; }
    void RunAwake(Behaviour* b);
    void RunEnable(Behaviour* b);
    void RunDisable(Behaviour* b);

    bool inFixedStep() const { return inFixedStep_; }

    // At process exit the objects go first, while the registries they leave are still there.
    ~Engine();

  private:
    Engine() = default;
    enum class Phase { Fixed, AfterUpdate, EndOfFrame };
    // The lists, by their place in Component::slots_.
    enum List {
        kSprites,
        kMasks,
        kColliders,
        kCanvases,
        kAnimators,
        kStarting,
        kFixed,
        kUpdate,
        kLate
    };
    template <int L, class T>
    void Enlist(std::vector<T*>& v, T* p);
    template <int L, class T>
    void Delist(std::vector<T*>& v, T* p);
    template <int L, class T>
    static void Close(std::vector<T*>& v);
    template <int L>
    void RunPass(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), unsigned char idle);
    void ResumeWaiting(Phase p);
    void RunStarts();
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CallOnDestroy(GameObject* obj);
    void Compact();
    void DoLoadScene(const std::string& name);

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Behaviours in the order they came, each list holding those its pass may still call:
    // that order is the order of the calls within a frame.
    std::vector<Behaviour*> starting_;  // not started yet
    // RunStarts' walk: behaviours listed or awoken (never reset), and what the last walk saw.
    std::uint64_t startEdits_ = 0, startsSeenEdits_ = 0, startsSeenEpoch_ = 0;
    bool startWaitsForEnabled_ = false;
    std::vector<Behaviour*> fixed_, update_, late_;
    std::vector<Sprite*> sprites_;
    std::vector<SpriteMask*> masks_;
    std::vector<BoxCollider2D*> colliders_;
    std::vector<Canvas*> canvases_;
    std::vector<Animator*> animators_;
    std::vector<Animator*> playing_;
    std::uint64_t animatorOrder_ = 0, playingEdits_ = 0;
    std::uint64_t spriteEdits_ = 0;  // never reset: see SpriteEdits()
    std::vector<std::shared_ptr<SeqSlot>> slots_;
    std::vector<Behaviour*> awakeQueue_;
    struct PendingDestroy {
        std::shared_ptr<Anchor> anchor;
        Object* obj;
        double at;
    };
    std::vector<PendingDestroy> destroys_, dueDestroys_;
    static constexpr double kNever = 1e300;
    double nextDestroyAt_ = kNever;  // no destroy in destroys_ is due before it
    std::vector<GameObject*> destroyStack_, destroyAll_;  // CallOnDestroy's, kept for reuse
    int destroyDepth_ = 0;
    std::map<std::string, std::function<void()>> scenes_;
    std::string activeScene_, pendingScene_;
    std::vector<FrameHook> inputHooks_, lateFrameHooks_;
    FrameRenderer* renderer_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint64_t endOfFrameWaits_ = 0, fixedStepWaits_ = 0;  // see CountWait
    std::uint64_t changes_ = 0;
    int batchDepth_ = 0;
    bool inFixedStep_ = false;
    double fixedAccumulator_ = 0;
    bool needsCompact_ = false;
    unsigned holes_ = 0;  // which lists have holes, by List
};

// Shorthands the game code reads like a scene script.
inline void Destroy(Object* obj, float delay = 0.0f) {
    Engine::Get().Destroy(obj, delay);
}
template <class T>
void Destroy(const Handle<T>& h, float delay = 0.0f) {
    if (h) Engine::Get().Destroy(h.get(), delay);
}
inline void DontDestroyOnLoad(GameObject* obj) {
    Engine::Get().DontDestroyOnLoad(obj);
}

// A template is a function that builds an object tree under a parent (what a prefab is
// in a scene editor). Instantiate runs it in an awake batch and places the result.
using Template = std::function<GameObject*(GameObject* parent)>;
GameObject* Instantiate(const Template& tpl, GameObject* parent, Vec3 localPosition);

}  // namespace velmora
