#include "progress/WorldText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace velmora {

namespace {
std::vector<WorldText*>& Registry() {
    static std::vector<WorldText*> all;
    return all;
}
}  // namespace

WorldText::WorldText() {
    Registry().push_back(this);
}
WorldText::~WorldText() {
    std::erase(Registry(), this);
}
const std::vector<WorldText*>& WorldText::All() {
    return Registry();
}

void WorldTextLayer::Awake() {
    for (int i = 0; i < poolSize; ++i) {
        GameObject* o = GameObject::Create("Label", &gameObject(), false);
        auto& t = o->AddComponent<UiText>();
        t.size = {60, 24};
        t.bold = true;
        t.outline = {0.2f, 0.1f, 0.05f, 1};
        pool_.push_back(&t);
    }
}

void WorldTextLayer::LateUpdate() {
    Camera* cam = Camera::main();
    shown_ = 0;
    if (cam) {
        const float half = cam->ViewHalfHeight() + 0.5f;
        const float camY = cam->owner()->WorldPosition().y;
        for (WorldText* w : WorldText::All()) {
            if (shown_ >= int(pool_.size())) break;
            GameObject* o = w->owner();
            if (!o || !o->activeInHierarchy() || w->text.empty()) continue;
            Vec3 p = o->WorldPosition();
            if (std::fabs(p.y - camY) > half) continue;
            UiText* t = pool_[shown_++];
            Vec2 c = Screen::ToCanvas(cam->WorldToScreenPoint(p));
            t->owner()->transform.localPosition = {c.x, c.y, 0};
            t->text = w->text;
            t->fontSize = w->fontSize;
            t->color = w->color;
            t->owner()->SetActive(true);
        }
    }
    for (size_t i = size_t(shown_); i < pool_.size(); ++i)
        if (pool_[i]->owner()->activeSelf()) pool_[i]->owner()->SetActive(false);
}

}  // namespace velmora
