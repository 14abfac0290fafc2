#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "scenes/ComfortSettings.h"

namespace velmora {

class Sprite;
struct Picture;

// Carries the comfort settings out on every screen. Volumes go to the music and effect
// players. Reduced motion and the high-contrast outlines only change pictures, after every
// rule and animation of the frame has run (LateUpdate) and before drawing, so no record,
// timer or wait of the game can notice them:
//  - reduced motion: the full-screen flash stays dark, an effect shows for at most
//    kEffectSeconds, and a picture that turns further than kSpinDegrees from where it
//    appeared is held at that angle (a hint's gentle wiggle stays, a spin does not);
//  - high contrast: every jewel wears an outline, dark outside and light inside, drawn
//    from its own silhouette so it reads on the light and the dark squares alike.
class ComfortEffects : public Behaviour {
  public:
    static inline ComfortEffects* comfort = nullptr;
    // The persistent object, with the settings read from the store.
    static ComfortEffects& Install();

    static constexpr float kEffectSeconds = 0.3f;  // unscaled seconds
    static constexpr float kSpinDegrees = 20.0f;

    ComfortSettings settings;
    // Applies and stores new settings.
    void Set(const ComfortSettings& s);

    // The outline picture of a jewel picture (made once, kept in the picture bank).
    static Picture MakeOutline(const Picture& jewel);
    int OutlinesShown() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ApplyVolumes();
    void CalmMotion();
    void DrawOutlines();
    void DropOutlines();
    int OutlineFor(int picture);

    struct Seen {
        Handle<GameObject> obj;
        float startRotation = 0;
        double since = 0;  // unscaled time it (re)appeared
        long lastFrame = -1;
        bool pinned = false;
    };
    std::unordered_map<const GameObject*, Seen> seen_;
    std::vector<signed char> effectPicture_;  // by picture id: -1 unknown, 0 no, 1 effect, 2 flash
    std::unordered_map<int, int>
        outlineOf_;  // jewel picture id -> its outline's id (-1: not a jewel)
    struct Outline {
        Handle<Sprite> jewel;
        Handle<GameObject> follower;
    };
    std::unordered_map<const Sprite*, Outline> outlines_;
    Handle<GameObject> outlineRoot_;
};

}  // namespace velmora
