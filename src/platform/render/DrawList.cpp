/*
 * Turns the scene into one flat list of draw items, mostly in window pixels, back to front. World
 * sprites are filtered, sorted and projected through the main camera, mask rectangles are gathered
 * beside them, and then the visible canvases are walked depth first, so the interface lies over
 * the world. On that walk a context passed by value carries what a pressed button or a scroll view
 * does to everything beneath it. Deferred animation values have to be written before any of this
 * reads a position or colour.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace velmora {

namespace {
// The pose is worked out once for the sort's z and kept for placing the item afterwards. The seq
// is the sprite's place in the engine's list and settles ties.
struct SortKey {
    int layer, order;
    float z;
    size_t seq;
    const Sprite* s;
    GameObject::Pose pose;
};

// A null pointer counts as not visible, so entries of the engine's lists can be passed unchecked.
bool Visible(const Component* c) {
    return c && c->enabled && c->owner()->activeInHierarchy();
}

// What a widget's ancestors do to it: a held button shrinks and darkens everything on it
// (about the button's centre), a scroll container clips its content to its view.
struct CanvasContext {
    bool pressed = false;
    Vec2 pivot{};  // window pixels
    float scale = 1;
    Color tint{};
    bool clipped = false;
    PixelRect clip{0, 0, 0, 0};
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A background grows evenly about its centre until it covers the whole screen, so a phone
// of any shape shows no bare band beside the design canvas.
void CoverScreen(DrawItem& d) {
    // An empty item cannot be scaled up to cover anything, and its size is a divisor below.
    if (d.w <= 0 || d.h <= 0) return;
    // The centre stays put, so the farther edge decides: in a view 480 wide with the centre at
    // 200, the right edge is 280 away and the item must be 560 wide.
    const float needW = 2 * std::max(d.cx - Screen::viewX, Screen::viewX + Screen::viewW - d.cx),
                needH = 2 * std::max(d.cy - Screen::viewY, Screen::viewY + Screen::viewH - d.cy);
    // One factor for both sides keeps the picture's proportions; the larger need wins and the
    // other side overshoots.
    const float k = std::max(needW / d.w, needH / d.h);
    if (k <= 1) return;
    d.w *= k;
    d.h *= k;
}

// Where an object stands on the canvas (its transform chain below the canvas root).
Vec2 CanvasPoint(const GameObject* o) {
    // Each position is scaled by the ancestors above it, not by its own object's scale. A child at
    // x 10 in a parent at x 100 with scale 2 stands at 10 * 2 + 100 = 120. Rotation plays no part,
    // and the canvas root's own position and scale are left out.
    Vec2 pos{0, 0};
    for (const GameObject* a = o; a && !a->Get<Canvas>(); a = a->parent()) {
        const GameObject* p = a->parent();
        Vec2 scale{1, 1};
        for (const GameObject* q = p; q && !q->Get<Canvas>(); q = q->parent())
            scale = {scale.x * q->transform.localScale.x, scale.y * q->transform.localScale.y};
        pos = pos +
              Vec2{a->transform.localPosition.x * scale.x, a->transform.localPosition.y * scale.y};
    }
    return pos;
}

// Positions move towards the pivot as sizes shrink, so the group keeps its layout: with the pivot
// at 100 and scale 0.9, a centre at 140 goes to 136. Run it after an item's size and colour are
// final, since it multiplies what is there.
void Apply(const CanvasContext& ctx, DrawItem& d) {
    if (ctx.pressed) {
        d.cx = ctx.pivot.x + (d.cx - ctx.pivot.x) * ctx.scale;
        d.cy = ctx.pivot.y + (d.cy - ctx.pivot.y) * ctx.scale;
        d.w *= ctx.scale;
        d.h *= ctx.scale;
        d.fontPx *= ctx.scale;
        d.color = {d.color.r * ctx.tint.r, d.color.g * ctx.tint.g, d.color.b * ctx.tint.b,
                   d.color.a * ctx.tint.a};
    }
    d.clipped = ctx.clipped;
    d.clip = ctx.clip;
}

// The widgets are walked every frame: the components' kind bits tell images, texts and
// behaviours apart without a cast (a failed cast costs more than the rest of the walk).
template <class T>
const T* BehaviourOf(const GameObject* o) {
    // The first match is returned even when it is disabled, so the caller has to check that.
    for (auto& comp : o->components())
        if (comp->kinds & Component::kBehaviour)
            if (auto* t = dynamic_cast<const T*>(comp.get())) return t;
    return nullptr;
}

// The context is a copy: what this object changes reaches its own components and descendants but
// not its siblings. Testing activeSelf is enough, because the walk starts under a canvas active in
// the hierarchy and stops at the first inactive object.
void AddCanvas(const GameObject* o, DrawList& out, float unitPx, CanvasContext ctx) {
    if (!o->activeSelf()) return;
    // Only the outermost pressed button counts; one inside it would otherwise shrink and darken
    // its content twice.
    if (auto* b = BehaviourOf<UiButton>(o); b && b->enabled && b->pressed && !ctx.pressed) {
        ctx.pressed = true;
        ctx.scale = b->pressedScale;
        ctx.tint = b->pressedTint;
        ctx.pivot = Screen::FromCanvas(CanvasPoint(o));
    }
    // Clips are settled in a pass of their own, so a picture listed before the scroll container on
    // the same object is clipped too. Nested containers leave only the overlap of their views.
    for (auto& comp : o->components()) {
        if (!comp->enabled || !(comp->kinds & Component::kBehaviour)) continue;
        if (auto* sr = dynamic_cast<const ScrollRect*>(comp.get())) {
            // The view is centred on the scroll container's own object.
            Vec2 c = CanvasPoint(o);
            // Canvas y points up and pixel y down, so the top-left corner is half the height
            // added, not subtracted.
            Vec2 tl =
                Screen::FromCanvas({c.x - sr->viewSize.x * 0.5f, c.y + sr->viewSize.y * 0.5f});
            PixelRect view{tl.x, tl.y, sr->viewSize.x * unitPx, sr->viewSize.y * unitPx};
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, view) : view;
            ctx.clipped = true;
        }
    }
    for (auto& comp : o->components()) {
        if (!comp->enabled) continue;
        const unsigned kind = comp->kinds;
        const bool image = kind & Component::kUiImage, text = kind & Component::kUiText;
        // The cast is tried only on components with none of the three kind bits, which keeps it
        // off the common widgets.
        if (auto* bar = image || text || (kind & Component::kBehaviour)
                            ? nullptr
                            : dynamic_cast<const ScrollBar*>(comp.get())) {
            Vec2 c = Screen::FromCanvas(bar->CanvasCenter());
            Vec2 s = bar->CanvasSize();
            DrawItem track;
            track.kind = DrawItem::Kind::Rect;
            track.cx = c.x;
            track.cy = c.y;
            track.w = s.x * unitPx;
            track.h = s.y * unitPx;
            track.color = {0, 0, 0, 0.3f};
            DrawItem knob = track;
            // The knob never gets shorter than a twentieth of the track, and value slides it over
            // the room left. On a vertical track 200 high with handle 0.25 the knob is 50 high,
            // and its centre runs from 75 above the track's centre at value 0 to 75 below at 1.
            float handle = Clamp(bar->handle, 0.05f, 1.0f), value = Clamp01(bar->value);
            if (bar->vertical) {
                knob.h = track.h * handle;
                knob.cy = track.cy - track.h * 0.5f + knob.h * 0.5f + (track.h - knob.h) * value;
            } else {
                knob.w = track.w * handle;
                knob.cx = track.cx - track.w * 0.5f + knob.w * 0.5f + (track.w - knob.w) * value;
            }
            knob.color = {1, 1, 1, 0.85f};
            Apply(ctx, track);
            Apply(ctx, knob);
            out.items.push_back(std::move(track));
            out.items.push_back(std::move(knob));
        } else if (image) {
            auto* img = static_cast<const UiImage*>(comp.get());
            if (img->picture < 0 || img->color.a <= 0) continue;
            DrawItem d;
            Vec2 at, s;
            img->CanvasBox(&at, &s);
            Vec2 c = Screen::FromCanvas(at);
            d.kind = DrawItem::Kind::Picture;
            d.picture = img->picture;
            d.cx = c.x;
            d.cy = c.y;
            d.w = s.x * unitPx;
            d.h = s.y * unitPx;
            // Only the object's own rotation is used; a turned ancestor does not turn the picture.
            d.rotation = o->transform.localRotation;
            d.color = img->color;
            d.fill = Clamp01(img->fillAmount);
            // Growing comes before the context is applied, so a background on a held button
            // shrinks from its full covering size.
            if (img->coverScreen || UiRect::CoversCanvas(at, s)) CoverScreen(d);
            Apply(ctx, d);
            out.items.push_back(std::move(d));
        } else if (text) {
            auto* tx = static_cast<const UiText*>(comp.get());
            if (tx->text.empty() || tx->color.a <= 0) continue;
            DrawItem d;
            Vec2 at, s;
            tx->CanvasBox(&at, &s);
            Vec2 c = Screen::FromCanvas(at);
            // The font follows the vertical world scale; its absolute value below keeps the size
            // positive under a mirrored parent.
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
            Apply(ctx, d);
            out.items.push_back(std::move(d));
        }
    }
    // Children come after their parent's own items and so are drawn over them.
    for (auto& ch : o->children()) AddCanvas(ch.get(), out, unitPx, ctx);
}
}  // namespace

// With no main camera the world sprites and masks are left out and the clear colour stays as the
// caller had it, since Clear does not reset it; the canvases are still drawn.
void BuildDrawList(DrawList& out) {
    out.Clear();
    Animator::ShowAll();  // what the frames without a renderer left unwritten
    Engine& e = Engine::Get();
    Camera* cam = Camera::main();
    if (cam) {
        out.clear = cam->background;
        const float pxPerUnit = cam->PixelsPerUnit();
        // Most sprites of a big scene sit under inactive objects (the world map's bands off
        // screen): the ones under active objects are listed once, with their places in the
        // engine's list, until a sprite comes or goes or any object's activity changes.
        static struct {
            // The starting count is one that no real number of edits reaches, so the first call
            // fills the list. The raw pointers may be kept only because a sprite that leaves
            // changes SpriteEdits.
            std::uint64_t edits = ~0ull, epoch = 0;
            std::vector<std::pair<Sprite*, size_t>> live;
        } under;
        if (under.edits != e.SpriteEdits() || under.epoch != GameObject::ActivityEpoch()) {
            under.edits = e.SpriteEdits();
            under.epoch = GameObject::ActivityEpoch();
            under.live.clear();
            size_t seq = 0;
            for (auto* s : e.Sprites()) {
                // Empty entries are counted too, so seq stays the place in the engine's list.
                ++seq;
                if (s && s->owner()->activeInHierarchy()) under.live.push_back({s, seq});
            }
        }
        std::vector<SortKey> keys;
        keys.reserve(under.live.size());
        for (auto [s, seq] : under.live) {
            // The kept list knows only about activity; enabled, picture and alpha can change
            // without a rebuild and are looked at every frame.
            if (!Visible(s) || s->picture < 0 || s->color.a <= 0) continue;
            GameObject::Pose pose = s->owner()->WorldPose();
            keys.push_back({s->sortingLayer, s->sortingOrder, pose.at.z, seq, s, pose});
        }
        // Lower layer first, then lower order, then larger z, then earlier place. Of two sprites
        // with equal layer and order, the one at z 2 is drawn before, and so under, the one at z
        // -1.
        std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.seq < b.seq;
        });
        for (auto& k : keys) {
            const Sprite* s = k.s;
            Vec2 size = s->WorldSize();
            Vec2 scale = k.pose.scale;
            if (size.x * scale.x == 0 || size.y * scale.y == 0) continue;
            // The object stands at the picture's pivot; the item is placed by its centre.
            Vec3 at = k.pose.at;
            if (const Picture* pic = PictureBank::Get().At(s->picture)) {
                // With pivotX 0 and a width of 2 units the centre lies 1 unit right of the object,
                // or 1 unit left when flipped. The scale keeps its sign here, so a mirrored object
                // mirrors the offset as well.
                float ox = (0.5f - pic->pivotX) * size.x * scale.x,
                      oy = (0.5f - pic->pivotY) * size.y * scale.y;
                if (s->flipX) ox = -ox;
                if (s->flipY) oy = -oy;
                // A centred pivot needs no offset, which spares most such sprites the sine and
                // cosine.
                if (ox != 0 || oy != 0) {
                    float rad = k.pose.rotation * 3.14159265f / 180.0f;
                    float cs = std::cos(rad), sn = std::sin(rad);
                    at.x += ox * cs - oy * sn;
                    at.y += ox * sn + oy * cs;
                }
            }
            Vec2 c = cam->WorldToScreenPoint(at);
            DrawItem d;
            d.picture = s->picture;
            d.cx = c.x;
            d.cy = c.y;
            d.w = std::fabs(size.x * scale.x) * pxPerUnit;
            d.h = std::fabs(size.y * scale.y) * pxPerUnit;
            // The size has lost its sign, so a negative scale becomes a flip; together with the
            // sprite's own flip the two cancel.
            d.flipX = s->flipX != (scale.x < 0);
            d.flipY = s->flipY != (scale.y < 0);
            d.rotation = k.pose.rotation;
            d.color = s->color;
            d.masked = s->mask == MaskInteraction::VisibleInsideMask;
            if (s->coverScreen) CoverScreen(d);
            out.items.push_back(std::move(d));
        }
        // Masks are upright boxes centred on their objects, whose rotation is not used.
        for (auto* m : e.Masks()) {
            if (!Visible(m)) continue;
            const GameObject* o = m->owner();
            Vec2 scale = o->WorldScale();
            Vec2 c = cam->WorldToScreenPoint(o->WorldPosition());
            float w = std::fabs(m->size.x * scale.x) * pxPerUnit,
                  h = std::fabs(m->size.y * scale.y) * pxPerUnit;
            out.masks.push_back({c.x - w * 0.5f, c.y - h * 0.5f, w, h});
        }
    }
    std::vector<Canvas*> canvases;
    for (auto* c : e.Canvases())
        if (Visible(c)) canvases.push_back(c);
    // Canvases with equal sortingOrder keep the engine's order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // The canvas keeps the design's shape, so one factor serves both axes: a canvas 720 pixels
    // wide gives 1.5 pixels per unit.
    float unitPx = Screen::canvasW / Screen::kDesignW;
    for (auto* cv : canvases)
        for (auto& ch : cv->owner()->children()) AddCanvas(ch.get(), out, unitPx, CanvasContext{});
}

}  // namespace velmora
