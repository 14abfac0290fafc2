/*
 * Keeps a list of all living world texts and each frame copies those near the camera into a fixed
 * pool of canvas texts. Making or destroying a text raises a generation number, which tells the
 * layer that its height index is out of date. LateUpdate fills the pool from the front through
 * Show and hides what is left over.
 */
#include "progress/WorldText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace velmora {

namespace {
// A local static is built at first use, so it exists before the first text registers itself.
std::vector<WorldText*>& Registry() {
    static std::vector<WorldText*> all;
    return all;
}
int generation = 0;
}  // namespace

WorldText::WorldText() {
    Registry().push_back(this);
    ++generation;
}
WorldText::~WorldText() {
    std::erase(Registry(), this);
    // Erasing shifts the later texts down by one, so positions kept in a height index no longer
    // fit; the new number forces a rebuild.
    ++generation;
}
const std::vector<WorldText*>& WorldText::All() {
    return Registry();
}
int WorldText::Generation() {
    return generation;
}

void WorldTextLayer::Awake() {
    // poolSize is read only here; changing it afterwards does not resize the pool.
    for (int i = 0; i < poolSize; ++i) {
        GameObject* o = GameObject::Create("Label", &gameObject(), false);
        auto& t = o->AddComponent<UiText>();
        t.size = {60, 24};
        t.bold = true;
        t.outline = {0.2f, 0.1f, 0.05f, 1};
        pool_.push_back(&t);
    }
}

void WorldTextLayer::Show(WorldText& w, Camera& cam, float camY, float half) {
    GameObject* o = w.owner();
    if (!o || !o->activeInHierarchy() || w.text.empty()) return;
    Vec3 p = o->WorldPosition();
    if (std::fabs(p.y - camY) > half) return;
    // The caller must have checked that shown_ is below the pool's size; texts rejected above use
    // up no slot.
    UiText* t = pool_[shown_++];
    Vec2 c = Screen::ToCanvas(cam.WorldToScreenPoint(p));
    t->owner()->transform.localPosition = {c.x, c.y, 0};
    t->text = w.text;
    t->fontSize = w.fontSize;
    t->color = w.color;
    t->owner()->SetActive(true);
}

void WorldTextLayer::LateUpdate() {
    Camera* cam = Camera::main();
    shown_ = 0;
    if (cam) {
        // The extra 0.5 keeps a text until it is a little past the edge: with a half height of 5,
        // those up to 5.5 from the camera are shown.
        const float half = cam->ViewHalfHeight() + 0.5f;
        const float camY = cam->owner()->WorldPosition().y;
        const auto& all = WorldText::All();
        if (indexed_ != WorldText::Generation()) {
            // Texts came or went this frame (the map's buttons are built over many frames,
            // their numbers set just after): all are walked once and indexed again.
            indexed_ = WorldText::Generation();
            heights_.Clear();
            for (size_t i = 0; i < all.size(); ++i) {
                GameObject* o = all[i]->owner();
                if (o) heights_.Add(o->WorldPosition().y, int(i));
                if (shown_ < int(pool_.size())) Show(*all[i], *cam, camY, half);
            }
            heights_.Sort();
        } else {
            heights_.Near(camY - half, camY + half, near_);
            for (int i : near_) {
                if (shown_ >= int(pool_.size())) break;
                Show(*all[size_t(i)], *cam, camY, half);
            }
        }
    }
    // Slots used last frame but not in this one are switched off; without a camera shown_ is 0 and
    // the whole pool goes.
    for (size_t i = size_t(shown_); i < pool_.size(); ++i)
        if (pool_[i]->owner()->activeSelf()) pool_[i]->owner()->SetActive(false);
}

}  // namespace velmora
