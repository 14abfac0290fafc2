#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace velmora {

namespace {
struct SortKey {
    int layer, order;
    float z;
    size_t seq;
    const Sprite* s;
};

bool Visible(const Component* c) { return c && c->enabled && c->owner()->activeInHierarchy(); }

void AddCanvas(const GameObject* o, DrawList& out, float unitPx) {
    if (!o->activeSelf()) return;
    for (auto& comp : o->components()) {
        if (!comp->enabled) continue;
        if (auto* img = dynamic_cast<const UiImage*>(comp.get())) {
            if (img->picture < 0 || img->color.a <= 0) continue;
            DrawItem d;
            Vec2 c = Screen::FromCanvas(img->CanvasCenter());
            Vec2 s = img->CanvasSize();
            d.kind = DrawItem::Kind::Picture;
            d.picture = img->picture;
            d.cx = c.x;
            d.cy = c.y;
            d.w = s.x * unitPx;
            d.h = s.y * unitPx;
            d.rotation = o->transform.localRotation;
            d.color = img->color;
            d.fill = Clamp01(img->fillAmount);
            out.items.push_back(std::move(d));
        } else if (auto* tx = dynamic_cast<const UiText*>(comp.get())) {
            if (tx->text.empty() || tx->color.a <= 0) continue;
            DrawItem d;
            Vec2 c = Screen::FromCanvas(tx->CanvasCenter());
            Vec2 s = tx->CanvasSize();
            float sy = o->WorldScale().y;
            d.kind = DrawItem::Kind::Text;
            d.cx = c.x;
            d.cy = c.y;
            d.w = s.x * unitPx;
            d.h = s.y * unitPx;
            d.color = tx->color;
            d.text = tx->text;
            d.fontPx = tx->fontSize * unitPx * std::fabs(sy);
            d.align = tx->align;
            d.bold = tx->bold;
            d.outline = tx->outline;
            out.items.push_back(std::move(d));
        }
    }
    for (auto& ch : o->children()) AddCanvas(ch.get(), out, unitPx);
}
}  // namespace

void BuildDrawList(DrawList& out) {
    out.Clear();
    Engine& e = Engine::Get();
    Camera* cam = Camera::main();
    if (cam) {
        out.clear = cam->background;
        float pxPerUnit = Screen::viewH / (2.0f * cam->orthographicSize);
        std::vector<SortKey> keys;
        keys.reserve(e.Sprites().size());
        size_t seq = 0;
        for (auto* s : e.Sprites()) {
            ++seq;
            if (!Visible(s) || s->picture < 0 || s->color.a <= 0) continue;
            keys.push_back({s->sortingLayer, s->sortingOrder, s->owner()->WorldPosition().z, seq, s});
        }
        std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.seq < b.seq;
        });
        for (auto& k : keys) {
            const Sprite* s = k.s;
            const GameObject* o = s->owner();
            Vec2 size = s->WorldSize();
            Vec2 scale = o->WorldScale();
            if (size.x * scale.x == 0 || size.y * scale.y == 0) continue;
            Vec2 c = cam->WorldToScreenPoint(o->WorldPosition());
            DrawItem d;
            d.picture = s->picture;
            d.cx = c.x;
            d.cy = c.y;
            d.w = std::fabs(size.x * scale.x) * pxPerUnit;
            d.h = std::fabs(size.y * scale.y) * pxPerUnit;
            d.flipX = s->flipX != (scale.x < 0);
            d.flipY = s->flipY != (scale.y < 0);
            d.rotation = o->WorldRotation();
            d.color = s->color;
            d.masked = s->mask == MaskInteraction::VisibleInsideMask;
            out.items.push_back(std::move(d));
        }
        for (auto* m : e.Masks()) {
            if (!Visible(m)) continue;
            const GameObject* o = m->owner();
            Vec2 scale = o->WorldScale();
            Vec2 c = cam->WorldToScreenPoint(o->WorldPosition());
            float w = std::fabs(m->size.x * scale.x) * pxPerUnit, h = std::fabs(m->size.y * scale.y) * pxPerUnit;
            out.masks.push_back({c.x - w * 0.5f, c.y - h * 0.5f, w, h});
        }
    }
    std::vector<Canvas*> canvases;
    for (auto* c : e.Canvases())
        if (Visible(c)) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    float unitPx = Screen::viewW / Screen::kDesignW;
    for (auto* cv : canvases)
        for (auto& ch : cv->owner()->children()) AddCanvas(ch.get(), out, unitPx);
}

}  // namespace velmora
