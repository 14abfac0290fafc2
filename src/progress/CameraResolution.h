#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace velmora {

// Picks the world map camera's zoom from a table of screen shapes, so the path fills the
// width of any portrait phone. Only the map has a table; elsewhere the camera is left alone.
class CameraResolution : public Behaviour {
  public:
    static constexpr int N = 14;
    static constexpr float XMap[N] = {0.4615f, 0.4864f, 0.5555f, 0.562f,  0.5625f, 0.5859f, 0.6f,
                                      0.625f,  0.64f,   0.6428f, 0.6578f, 0.6666f, 0.7f,    0.75f};
    static constexpr float YMap[N] = {5.088f, 4.817f, 4.202f, 4.202f, 4.155f, 3.975f, 3.909f,
                                      3.741f, 3.638f, 3.638f, 3.558f, 3.519f, 3.35f,  3.122f};

    void Awake() override;
    // A window whose shape changes (resized, turned, full screen) gets the table's size anew.
    void Update() override;
    // The camera half-height for a screen ratio (width / height); `scene` decides whether the
    // map's table applies. Returns a negative value outside the map (no change).
    static float aiken(float fInputScreenSize, const std::string& scene);
    float aiken(float fInputScreenSize) const;

  private:
    void Fit();
    float fitted_ = -1;  // the screen ratio the camera was last fitted to
};

// Shrinks a panel evenly when the screen is narrower than its design shape.
class Resolution : public Behaviour {
  public:
    float BASE_WIDTH = 480;
    float BASE_HEIGHT = 800;
    float baseRatio = 0;
    float percentScale = 1;
    void Start() override { setScale(); }
    void setScale();
};

// Squeezes a panel horizontally to the screen's width; offered to other objects, nothing in
// the game calls it.
class MultiResolution : public Behaviour {
  public:
    static constexpr float BASE_WIDTH = 480;
    static constexpr float BASE_HEIGHT = 800;
    float baseRatio = 0;
    float percentScale = 1;
    Vec3 startScale{1, 1, 1};
    void Start() override { startScale = gameObject().transform.localScale; }
    void setScale();
};

// An endlessly scrolling texture: the offset moves by uvAnimationRate per second.
class ScrollBehaviour : public Behaviour {
  public:
    Vec2 uvAnimationRate{1, 0};
    Vec2 uvOffset{0, 0};
    std::string textureName = "_MainTex";
    int materialIndex = 0;
    // The engine's sprites have no texture offset; the offset is shown by moving the first
    // child (the tiled picture) by the fraction of a tile, which looks the same.
    Vec2 tileSize{1, 1};
    void LateUpdate() override;
};

// Turns its object about the vertical axis towards the camera; in a flat 2D view that is
// a facing flip, which is what a billboard amounts to here.
class LookAtCameraBehaviour : public Behaviour {
  public:
    void Update() override;
};

}  // namespace velmora
