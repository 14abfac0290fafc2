#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"
#include "progress/HeightIndex.h"

namespace velmora {

class Camera;

// A short text that stands in the world (a level number on its map button). The engine draws
// text only on the canvas, so a WorldTextLayer shows the ones in view through a small pool
// of canvas texts that follow the camera.
class WorldText : public Component {
  public:
    WorldText();
    ~WorldText() override;
    std::string text;
    float fontSize = 18;
    Color color{1, 1, 1, 1};
    static const std::vector<WorldText*>& All();
    static int Generation();  // changes whenever one is made or destroyed
};

class WorldTextLayer : public Behaviour {
  public:
    int poolSize = 64;  // more than fit on a screen at once
    void Awake() override;
    void LateUpdate() override;
    int Shown() const { return shown_; }

  private:
    std::vector<UiText*> pool_;
    int shown_ = 0;
    // The texts by height (they stand still once placed), remade when one comes or goes;
    // near_ holds the ones that may be in view, in the order of All().
    HeightIndex heights_;
    int indexed_ = -1;
    std::vector<int> near_;
    void Show(WorldText& w, Camera& cam, float camY, float half);
};

}  // namespace velmora
