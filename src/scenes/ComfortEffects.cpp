/*
 * Carries the comfort settings out on the running game through one component that outlives scene
 * changes. Update hands the volumes to the music and effect players. LateUpdate then edits
 * pictures: CalmMotion writes held rotations and zero alphas into sprites and images, and
 * DrawOutlines, which must run after it, copies the resulting rotation and alpha to a follower
 * sprite per jewel. Both keep tables keyed by object address, with handles beside the keys to
 * notice when the object behind an address has gone.
 */
#include "scenes/ComfortEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "audio/MusicController.h"
#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"

namespace velmora {

namespace {
namespace n = art::names;

constexpr const char* kOutlineSuffix = "_outline";

bool IsJewelPicture(std::string_view name) {
    for (int c = 0; c < n::kColours; ++c)
        if (name == n::kJewel[c] || name == n::kJewelBomb[c] || name == n::kJewelRow[c] ||
            name == n::kJewelColumn[c])
            return true;
    return name == n::kJewelMagic || name == n::kJewelStar;
}

float Alpha(Rgba c) {
    return float(c >> 24) / 255.0f;
}
}  // namespace

ComfortEffects& ComfortEffects::Install() {
    if (comfort) return *comfort;
    GameObject* o = GameObject::Create("ComfortEffects");
    return o->AddComponent<ComfortEffects>();
}

// The first instance wins: a second one destroys its own object before it loads settings or takes
// the pointer, and OnDestroy clears the pointer only for the instance it names.
void ComfortEffects::Awake() {
    if (comfort && comfort != this) {
        Destroy(&gameObject());
        return;
    }
    comfort = this;
    Engine::Get().DontDestroyOnLoad(&gameObject());
    settings = ComfortSettings::Load();
}

void ComfortEffects::OnDestroy() {
    if (comfort == this) comfort = nullptr;
}

// The outlines are removed here because LateUpdate stops calling DrawOutlines once the switch is
// off, which would leave the last followers standing.
void ComfortEffects::Set(const ComfortSettings& s) {
    settings = s;
    settings.Save();
    ApplyVolumes();
    if (!settings.highContrast) DropOutlines();
    Engine::Get().MarkChanged();
}

void ComfortEffects::Update() {
    ApplyVolumes();
}

// Runs every frame, so a player that appears after the settings were loaded still gets its level.
// Comparing the music level first keeps SetMute from being called each time.
void ComfortEffects::ApplyVolumes() {
    if (MusicController* m = MusicController::Music;
        m && m->audiosource && m->audiosource->volume != settings.musicVolume) {
        m->audiosource->volume = settings.musicVolume;
        m->audiosource->SetMute(
            m->audiosource->mute());  // hands the new level to the playing track
    }
    if (SoundController* s = SoundController::Sound; s && s->audiosource)
        s->audiosource->volume = settings.soundVolume;  // read by every effect as it starts
}

void ComfortEffects::LateUpdate() {
    if (settings.reducedMotion) CalmMotion();
    if (settings.highContrast) DrawOutlines();
}

// --- reduced motion ----------------------------------------------------------------------------

void ComfortEffects::CalmMotion() {
    const long frame = long(Time::frameCount);
    PictureBank& bank = PictureBank::Get();
    // Looks a name up once per picture id and caches the answer; the table grows on demand. The
    // flash is tested before the fx_ prefix, so it gets 2 even if its name starts that way.
    auto kind = [&](int picture) -> int {
        if (picture < 0) return 0;
        if (picture >= int(effectPicture_.size())) effectPicture_.resize(size_t(picture) + 1, -1);
        signed char& k = effectPicture_[size_t(picture)];
        if (k < 0) {
            const Picture* p = bank.At(picture);
            std::string_view name = p ? std::string_view(p->name) : std::string_view();
            k = name == n::kFxRedGlass ? 2 : name.rfind("fx_", 0) == 0 ? 1 : 0;
        }
        return k;
    };
    // Looks at one picture of the frame: a spin is held where it started, an effect fades
    // out early, the flash not at all.
    auto calm = [&](GameObject* o, int picture, Color& colour) {
        Seen& s = seen_[o];
        // The key is a bare address, which a new object may reuse, so the handle must still lead
        // to this object. A gap in lastFrame means it was not shown, and its angle and effect time
        // start again.
        if (!s.obj || s.obj.get() != o || s.lastFrame != frame - 1) {
            // new, or shown again after a pause: it starts from here
            s = Seen{Handle<GameObject>(o), o->transform.localRotation, Time::unscaledTime, frame,
                     false};
        }
        s.lastFrame = frame;
        float& rot = o->transform.localRotation;
        // From a start of 10 degrees, an angle of 25 is left alone, but 31 is 21 away and pins it.
        // From then on it goes back to 10 every frame, even when the animation comes near the
        // start again.
        if (std::fabs(rot - s.startRotation) > kSpinDegrees) s.pinned = true;
        if (s.pinned) rot = s.startRotation;
        const int k = kind(picture);
        if (k == 2 || (k == 1 && Time::unscaledTime - s.since > kEffectSeconds)) colour.a = 0;
    };
    for (Sprite* sp : Engine::Get().Sprites())
        if (sp && sp->enabled && sp->owner()->activeInHierarchy())
            calm(sp->owner(), sp->picture, sp->color);
    for (Canvas* cv : Engine::Get().Canvases()) {
        if (!cv || !cv->owner()->activeInHierarchy()) continue;
        std::vector<UiImage*> images;
        cv->owner()->GetAllInChildren(images, false);
        for (UiImage* img : images) calm(img->owner(), img->picture, img->color);
    }
    // Forget what has gone, now and then.
    if (frame % 120 == 0)
        std::erase_if(
            seen_, [&](const auto& e) { return !e.second.obj || e.second.lastFrame < frame - 1; });
}

// --- high-contrast outlines ------------------------------------------------------------------

Picture ComfortEffects::MakeOutline(const Picture& jewel) {
    // The ring lies outside the jewel's silhouette: a light line next to it, a dark one
    // beyond, about a sixteenth of the jewel wide.
    const int m = std::max(2, int(std::lround(jewel.w / 16.0f)));
    const int w = jewel.w + 2 * m, h = jewel.h + 2 * m;
    // Distance of every pixel to the silhouette (alpha above one half), by two chamfer
    // passes: 1 along a side, 1.41 across a corner.
    const float far = 1e6f;
    std::vector<float> d(size_t(w) * h, far);
    for (int y = 0; y < jewel.h; ++y)
        for (int x = 0; x < jewel.w; ++x)
            if (Alpha(jewel.px[size_t(y) * jewel.w + x]) > 0.5f) d[size_t(y + m) * w + x + m] = 0;
    auto at = [&](int x, int y) -> float& { return d[size_t(y) * w + x]; };
    const float s = 1.0f, c = 1.41421f;
    // This pass carries distances on from the left and the row before, the next one from the right
    // and the row after. Either alone would leave the ring open on the sides it runs away from.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + s);
            if (y > 0) v = std::min(v, at(x, y - 1) + s);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + c);
            if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + c);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + s);
            if (y + 1 < h) v = std::min(v, at(x, y + 1) + s);
            if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + c);
            if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + c);
        }
    Picture out;
    out.name = jewel.name + kOutlineSuffix;
    out.w = w;
    out.h = h;
    out.pixelsPerUnit = jewel.pixelsPerUnit;
    // The pivot is a fraction of the picture, so it is moved in pixels and divided again. For a
    // jewel 64 wide m is 4, and 0.25 becomes (16 + 4) / 72, about 0.278: the same point of the
    // jewel.
    out.pivotX = (jewel.pivotX * jewel.w + m) / w;
    out.pivotY = (jewel.pivotY * jewel.h + m) / h;
    out.px.assign(size_t(w) * h, 0);
    const float light = m * 0.4f, ring = float(m);
    // With m = 4 the light line reaches distance 1.6 and the dark one goes on from there. Alpha is
    // full at 2, one half at 4, and past 4.5 nothing is drawn, which softens the outer edge.
    // Distance 0 is the jewel itself and stays clear.
    for (size_t i = 0; i < out.px.size(); ++i) {
        const float v = d[i];
        if (v <= 0 || v > ring + 0.5f) continue;
        const float a = std::clamp(ring + 0.5f - v, 0.0f, 1.0f);
        const bool inner = v <= light;
        out.px[i] = inner ? MakeRgba(255, 255, 255, std::uint8_t(a * 255))
                          : MakeRgba(12, 8, 24, std::uint8_t(a * 255));
    }
    return out;
}

// Caches -1 as well, so a picture that is no jewel costs one name check. The bank is asked by name
// before painting, so an outline already there is used again.
int ComfortEffects::OutlineFor(int picture) {
    if (picture < 0) return -1;
    if (auto it = outlineOf_.find(picture); it != outlineOf_.end()) return it->second;
    PictureBank& bank = PictureBank::Get();
    int id = -1;
    if (const Picture* p = bank.At(picture); p && IsJewelPicture(p->name) && p->w > 0 && p->h > 0) {
        id = bank.Id(p->name + kOutlineSuffix);
        if (id < 0) id = bank.Add(MakeOutline(*bank.At(picture)));
    }
    outlineOf_[picture] = id;
    return id;
}

void ComfortEffects::DrawOutlines() {
    if (!outlineRoot_) {
        outlines_.clear();
        outlineRoot_ = GameObject::Create("JewelOutlines");  // leaves with the scene
    }
    GameObject* root = outlineRoot_.get();
    // Walks a copy, because the loop itself adds follower sprites. Followers are children of the
    // root and are skipped by that.
    std::vector<Sprite*> sprites(Engine::Get().Sprites().begin(), Engine::Get().Sprites().end());
    for (Sprite* sp : sprites) {
        if (!sp || sp->owner()->IsDestroying() || sp->owner()->parent() == root) continue;
        const int outline = OutlineFor(sp->picture);
        auto it = outlines_.find(sp);
        // A sprite that stops showing a jewel but already has a follower goes on, so that the
        // follower is switched off below.
        if (outline < 0 && it == outlines_.end()) continue;
        if (it == outlines_.end() || !it->second.jewel || !it->second.follower) {
            GameObject* f = GameObject::Create("Outline", root);
            f->AddComponent<Sprite>();
            it = outlines_.insert_or_assign(sp, Outline{Handle<Sprite>(sp), Handle<GameObject>(f)})
                     .first;
        }
        GameObject* f = it->second.follower.get();
        Sprite& o = *f->Get<Sprite>();
        const bool show =
            outline >= 0 && sp->enabled && sp->owner()->activeInHierarchy() && sp->color.a > 0;
        if (f->activeSelf() != show) f->SetActive(show);
        if (!show) continue;
        const Picture* jp = PictureBank::Get().At(sp->picture);
        const Picture* op = PictureBank::Get().At(outline);
        o.picture = outline;
        o.sortingLayer = sp->sortingLayer;
        // One order above the jewel, with its mask and alpha, so the ring is clipped and fades
        // together with it.
        o.sortingOrder = sp->sortingOrder + 1;
        o.mask = sp->mask;
        o.color = {1, 1, 1, sp->color.a};
        // The same world size per pixel as the jewel's picture, so the ring fits round it.
        const Vec2 size = sp->WorldSize();
        // A 64-pixel jewel shown 1 unit wide gets its 72-pixel outline 1.125 units wide.
        o.size =
            jp && op && jp->w > 0 ? Vec2{size.x * op->w / jp->w, size.y * op->h / jp->h} : Vec2{};
        Vec3 p = sp->owner()->WorldPosition();
        f->transform.localPosition = {p.x, p.y, p.z - 0.01f};
        Vec2 ws = sp->owner()->WorldScale();
        f->transform.localScale = {ws.x, ws.y, 1};
        f->transform.localRotation = sp->owner()->WorldRotation();
    }
    // Outlines whose jewel has gone go too.
    for (auto it = outlines_.begin(); it != outlines_.end();) {
        if (!it->second.jewel) {
            if (GameObject* f = it->second.follower.get()) Destroy(f);
            it = outlines_.erase(it);
        } else {
            ++it;
        }
    }
}

// Clears the handle and the table along with the root, so that switching the outlines on again
// builds both anew.
void ComfortEffects::DropOutlines() {
    if (GameObject* root = outlineRoot_.get()) Destroy(root);
    outlineRoot_.reset();
    outlines_.clear();
}

int ComfortEffects::OutlinesShown() const {
    int count = 0;
    for (const auto& [sprite, o] : outlines_)
        if (o.follower && o.follower->activeInHierarchy()) ++count;
    return count;
}

}  // namespace velmora
