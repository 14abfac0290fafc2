#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/services/Overlay.h"

namespace velmora::sdl {

// FNV-1a over what a frame shows.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void I(std::int64_t v) { Bytes(&v, sizeof v); }
    void S(const std::string& s) {
        I(std::int64_t(s.size()));
        Bytes(s.data(), s.size());
    }
    void C(Color c) { F(c.r), F(c.g), F(c.b), F(c.a); }
};

// Opened faces of DejaVu Sans by pixel size, weight and outline width. Opening a face costs
// a little, and popups that scale in ask for many sizes, so only recent ones are kept.
class FontCache {
  public:
    explicit FontCache(FontFiles files);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    TTF_Font* Get(int px, bool bold, int outline);  // nullptr when the face cannot be opened

  private:
    struct Face {
        int px;
        bool bold;
        int outline;
        TTF_Font* font;
        std::uint64_t used;
    };
    FontFiles files_;
    std::vector<Face> faces_;
    std::uint64_t clock_ = 0;
    bool warned_ = false;
};

// Draws a DrawList (and the services' overlay cards on top) with an SDL renderer: the
// window's, or a software renderer on a surface for screenshots and benchmarks. Pictures
// become textures the first time they show and again whenever their revision changes.
class Painter {
  public:
    // `software`: the renderer blits on the CPU, so pictures drawn at a steady size are kept
    // ready-scaled (a straight copy instead of a stretch every frame). The software path blends
    // into the target surface itself (SoftBlit); the accelerated one uses SDL_RenderGeometry.
    // `target`: the surface the software renderer draws on (the window's or the offscreen
    // picture), for what is blended straight into it; may be empty.
    Painter(SDL_Renderer* renderer, bool software, Uint32 targetFormat,
            std::function<SDL_Surface*()> target = {});
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void SetFonts(std::unique_ptr<FontCache> fonts) { fonts_ = std::move(fonts); }
    bool HasFonts() const { return fonts_ != nullptr; }

    // Clears the target and draws the frame; the caller presents it.
    void Draw(const DrawList& list, const std::vector<OverlayCard>& cards);

    // A fingerprint of everything a frame shows, so a still screen need not be drawn again.
    static std::uint64_t Hash(const DrawList& list, const std::vector<OverlayCard>& cards);
    // The same fingerprint, keeping the items' hashes for the Draw of this list that follows.
    std::uint64_t Fingerprint(const DrawList& list, const std::vector<OverlayCard>& cards);

    int TextureCount() const;
    int Uploads() const { return uploads_; }  // textures made so far
    int TextCount() const { return int(texts_.size()); }
    // Items of the last frame that came from the kept still front rather than being drawn.
    size_t CachedItems() const { return cachedItems_; }
    // Pixels drawn again in the last frame (the whole view, or only where it changed).
    long RedrawnPixels() const { return redrawnPixels_; }
    // See-through covers of the last frame blended over the kept picture of what is under them.
    size_t Covers() const { return covers_; }
    // The next frame is drawn whole (the target lost what it showed).
    void Invalidate() { screen_.valid = false; }

    // The union of the mask rectangles as disjoint whole-pixel rectangles. Neighbouring
    // squares share their rounded edge, so nothing at a seam is drawn twice.
    static std::vector<SDL_Rect> DisjointMasks(const std::vector<PixelRect>& masks);

  private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int revision = -1;
        int w = 0, h = 0;
        bool opaque = false;
        bool opaqueKnown = false;
        int churn = 0;         // copies thrown away to make room for another size
        bool uniform = false;  // one colour all over
        std::uint64_t drawnFrame = 0, drawnCount = 0;  // frames it was drawn in
        bool failed = false;
        std::uint64_t used = 0;
        // Software path: the picture resampled to the sizes (and quarter turns) it is drawn
        // at steadily, and the shapes it was lately asked for that may become steady.
        struct Shape {
            int w = 0, h = 0, turn = 0;
            bool operator==(const Shape&) const = default;
        };
        struct Variant {
            Shape shape;
            std::vector<std::uint32_t> px;  // ready to blend (soft::Image::ready)
            bool opaque = false;
            std::uint64_t used = 0;  // frame
        };
        struct Candidate {
            Shape shape;
            int frames = 0;
            std::uint64_t last = 0;  // frame
        };
        std::vector<Variant> variants;
        std::vector<Candidate> candidates;
    };
    struct Text {
        SDL_Texture* fill = nullptr;  // accelerated path
        SDL_Texture* outline = nullptr;
        std::vector<std::uint32_t> fillPx, outlinePixels;  // software path
        int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
        std::uint64_t used = 0;
    };

    Texture* TextureFor(int picture);  // the cache entry, current with the bank's revision
    SDL_Texture* Original(Texture& t, int picture);  // the full-size texture, uploaded on demand
    SDL_Texture* Upload(const std::uint32_t* rgba, int w, int h, bool* opaque);
    const Texture::Variant* Steady(Texture& t, int picture, int w, int h, int turn);
    void SoftPicture(const DrawItem& d);
    void BlitText(const Text& t, float x, float y, SDL_Color fill, SDL_Color outline);
    void Release(Texture& t);
    void TrimTextures();
    void DrawPicture(const DrawItem& d);
    void DrawText(const DrawItem& d, const SDL_Rect& clip);
    void DrawRect(float x, float y, float w, float h, Color c, const SDL_Rect& clip);
    void DrawRounded(float x, float y, float w, float h, float radius, Color c);
    void DrawLabel(const std::string& text, float px, bool bold, float x, float y, float w, float h,
                   TextAlign align, Color color, bool wrap);
    void DrawCards(const std::vector<OverlayCard>& cards, const SDL_Rect& view);
    Text* LayoutText(const DrawItem& d, float* x, float* y);
    Text* TextFor(const std::string& text, int px, bool bold, int outlinePx, int wrapWidth,
                  TextAlign align);
    void DrawItems(const DrawList& list, const std::vector<SDL_Rect>& masks, const SDL_Rect& view,
                   size_t from, size_t to);
    void DrawBase(const SDL_Rect& view, Color clear, int ow, int oh);
    size_t KeepStillFront(const DrawList& list, const std::vector<SDL_Rect>& masks,
                          const SDL_Rect& view, std::uint64_t base, int ow, int oh);
    static void HashItem(Hasher& h, const DrawItem& d, float steps = 4.0f);  // steps per pixel
    static void CardsHash(Hasher& h, const std::vector<OverlayCard>& cards);
    const std::vector<std::uint64_t>& ItemHashes(const DrawList& list);
    struct Keyed {
        std::uint64_t key;
        SDL_Rect box;
    };
    // What a kept picture shows: the items of its last frame (software path). One for the
    // target itself, one for what lies under a see-through cover.
    struct Retained {
        bool valid = false;
        bool hadCards = false;
        std::uint64_t base = 0;
        std::vector<Keyed> keyed;
    };
    size_t TrailingCovers(const DrawList& list, const SDL_Rect& view);
    void DrawLayer(const DrawList& list, size_t count, const std::vector<SDL_Rect>& masks,
                   const SDL_Rect& view, std::uint64_t base, int ow, int oh, Retained& state,
                   const std::vector<OverlayCard>& cards);
    static std::vector<SDL_Rect> ChangedRegion(const std::vector<Keyed>& before,
                                               const std::vector<Keyed>& now);
    SDL_Rect Bounds(const DrawItem& d, const SDL_Rect& view);
    void SetClip(const SDL_Rect& r);
    void Flush();
    void TrimTexts();

    SDL_Renderer* r_;
    bool software_;
    Uint32 format_;                         // texture format the target blits fastest
    [[maybe_unused]] Uint32 targetFormat_;  // kept for the software target's pixel order
    std::function<SDL_Surface*()> directTarget_;
    soft::Target target_;  // where the software path draws now: the surface or the kept front
    bool warnedTarget_ = false;
    std::vector<std::uint32_t> roundedPx_;
    std::vector<SDL_Rect> lastRegions_;
    std::unique_ptr<FontCache> fonts_;
    std::vector<Texture> textures_;
    std::unordered_map<std::string, Text> texts_;
    SDL_Texture* rounded_ = nullptr;
    std::uint64_t frame_ = 0;
    std::uint64_t nowMs_ = 0, lastTrimMs_ = 0;
    SDL_Rect clip_{0, 0, 0, 0};
    bool clipSet_ = false;
    // the batch of quads waiting for one texture
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> convert_;
    // the still front of the list, kept as one picture (software path)
    bool cacheable_ = false;
    std::vector<std::uint32_t> cachePx_;
    int cacheW_ = 0, cacheH_ = 0;
    size_t cacheLen_ = 0;
    std::uint64_t cacheHash_ = 0;
    std::vector<std::uint64_t> running_, lastRunning_;
    size_t cachedItems_ = 0;
    size_t lastStable_ = 0;
    bool retained_ = false;
    Retained screen_, under_;
    std::vector<std::uint32_t> underPx_;
    std::vector<SDL_Rect> boxes_;  // this frame's item bounds while redrawing regions
    long redrawnPixels_ = 0;
    size_t covers_ = 0;
    std::vector<std::uint64_t> own_;  // this frame's items' hashes
    const DrawList* ownFor_ = nullptr;
    bool ownFresh_ = false;
    int uploads_ = 0;
};

}  // namespace velmora::sdl
