#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/services/Overlay.h"
#include "platform/soft/FrameHash.h"
#include "platform/soft/KeptScreen.h"
#include "platform/soft/OverlayCards.h"
#include "platform/soft/Shapes.h"
#include "platform/soft/SoftBlit.h"
#include "platform/soft/StillFront.h"

namespace velmora::sdl {

// Draws a DrawList (and the services' overlay cards on top) with an SDL renderer: the
// window's, or a software renderer on a surface for screenshots and benchmarks. What it keeps
// between frames lives in its parts: the pictures' textures and resampled copies
// (TextureCache), rendered strings (TextCache), the fingerprints (FrameHash), and on the
// software path the still front of the list (StillFront) and what the target and the picture
// under a cover show (KeptScreen).
class Painter : private soft::CardCanvas {
  public:
    // `software`: the renderer blits on the CPU, so pictures drawn at a steady size are kept
    // ready-scaled (a straight copy instead of a stretch every frame). The software path blends
    // into the target surface itself (SoftBlit); the accelerated one uses SDL_RenderGeometry.
    // `target`: the surface the software renderer draws on (the window's or the offscreen
    // picture), for what is blended straight into it; may be empty.
    Painter(SDL_Renderer* renderer, bool software, Uint32 targetFormat,
            std::function<SDL_Surface*()> target = {});
    ~Painter() override;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void SetFonts(std::unique_ptr<FontCache> fonts) { texts_.SetFonts(std::move(fonts)); }
    bool HasFonts() const { return texts_.HasFonts(); }

    // Clears the target and draws the frame; the caller presents it.
    void Draw(const DrawList& list, const std::vector<OverlayCard>& cards);

    // A fingerprint of everything a frame shows, so a still screen need not be drawn again.
    static std::uint64_t Hash(const DrawList& list, const std::vector<OverlayCard>& cards) {
        return soft::FrameHash::Of(list, cards);
    }
    // The same fingerprint, keeping the items' hashes for the Draw of this list that follows.
    std::uint64_t Fingerprint(const DrawList& list, const std::vector<OverlayCard>& cards) {
        return hashes_.Fingerprint(list, cards);
    }

    int TextureCount() const { return textures_.Count(); }
    int Uploads() const { return textures_.Uploads(); }  // textures made so far
    int TextCount() const { return texts_.Count(); }
    // Items of the last frame that came from the kept still front rather than being drawn.
    size_t CachedItems() const { return cachedItems_; }
    // Pixels drawn again in the last frame (the whole view, or only where it changed).
    long RedrawnPixels() const { return redrawnPixels_; }
    // Where the last frame changed the target (software path): the window need only be
    // shown anew in these rectangles. The whole target after a frame drawn whole.
    const std::vector<soft::Rect>& Damage() const { return damage_; }
    // The pixels the last frame's changed items cover, even when the frame was drawn whole for
    // a picture's new look: how much of the screen moved (the whole target when that is not
    // known, as after a cover or with cards).
    long MovedPixels() const { return moved_; }
    // See-through covers of the last frame blended over the kept picture of what is under them.
    size_t Covers() const { return covers_; }
    // Pictures of the last frame left out (software path): an opaque picture later in the list
    // covers every pixel they could touch (the play screen's backdrop under its background).
    size_t HiddenItems() const { return hiddenItems_; }
    // The kept pictures' bytes (software path): the still front and the picture under a cover.
    size_t KeptBytes() const;
    // How long the picture under a cover is kept once no cover shows (tests shorten it).
    void HoldUnderFor(std::uint64_t ms) { underHoldMs_ = ms; }
    // The next frame is drawn whole (the target lost what it showed).
    void Invalidate() {
        screen_.Invalidate();
        under_.Invalidate();
        coverShown_ = false;
    }

    // The union of the mask rectangles as disjoint whole-pixel rectangles. Neighbouring
    // squares share their rounded edge, so nothing at a seam is drawn twice.
    static std::vector<soft::Rect> DisjointMasks(const std::vector<PixelRect>& masks);

  private:
    static constexpr int kCoverBand = 8;   // rows
    static constexpr int kShownBands = 8;  // cover bands to a rectangle shown
    // Software path: counts the shape every picture is shown at this frame, and makes the
    // ready copies of those that held, before anything is drawn.
    void NoteSteadyShapes(const DrawList& list, int ow, int oh);
    // Software path: marks the pictures an opaque picture later in the list covers whole.
    void FindHidden(const DrawList& list, const soft::Rect& view);
    // Where an upright, untinted-alpha, opaque picture item certainly overwrites every pixel.
    bool OpaqueCover(const DrawItem& d, const soft::Rect& view, soft::Rect* cover);
    // drawing one item or primitive
    void SoftPicture(const DrawItem& d);
    void DrawPicture(const DrawItem& d);
    void DrawText(const DrawItem& d, const soft::Rect& clip);
    void BlitText(const RenderedText& t, float x, float y, soft::Rgba8 fill, soft::Rgba8 outline);
    void DrawRect(float x, float y, float w, float h, Color c, const soft::Rect& clip);
    void DrawRounded(float x, float y, float w, float h, float radius, Color c);
    void DrawLabel(const std::string& text, float px, bool bold, float x, float y, float w, float h,
                   TextAlign align, Color color, bool wrap);
    void Rect(float x, float y, float w, float h, Color c, const soft::Rect& clip) override {
        DrawRect(x, y, w, h, c, soft::Intersect(clip, cardClip_));
    }
    void Rounded(float x, float y, float w, float h, float radius, Color c) override {
        DrawRounded(x, y, w, h, radius, c);
    }
    void Label(const std::string& text, float px, bool bold, float x, float y, float w, float h,
               TextAlign align, Color color, bool wrap) override {
        DrawLabel(text, px, bold, x, y, w, h, align, color, wrap);
    }
    // drawing the list
    void DrawItems(const DrawList& list, const std::vector<soft::Rect>& masks,
                   const soft::Rect& view, size_t from, size_t to);
    void DrawBase(const soft::Rect& view, Color clear, int ow, int oh);
    size_t KeepStillFront(const DrawList& list, const std::vector<soft::Rect>& masks,
                          const soft::Rect& view, std::uint64_t base, int ow, int oh);
    size_t TrailingCovers(const DrawList& list, const soft::Rect& view);
    // Returns the regions it drew (the whole view when it drew the frame whole).
    std::vector<soft::Rect> DrawLayer(const DrawList& list, size_t count,
                                      const std::vector<soft::Rect>& masks, const soft::Rect& view,
                                      std::uint64_t base, int ow, int oh, soft::KeptScreen& state,
                                      const std::vector<OverlayCard>& cards);
    // The covers (items [from, n)) blended over the picture under them into the target.
    void CoverOver(const DrawList& list, const std::vector<soft::Rect>& masks,
                   const soft::Rect& view, size_t from, const soft::Target& under,
                   const std::vector<soft::Rect>& drawn, int ow, int oh);
    // The rows where the covers of this frame leave what is under them as it is, one run a
    // band of kCoverBand rows; empty runs when that is not known. `overAll`: there is one
    // cover, blended from its ready copy over the whole view.
    std::vector<soft::Span> CoverHoles(const DrawList& list, const soft::Rect& view, size_t from,
                                       bool* overAll);
    // The view less the runs of `holes` (one a band of `band` rows), as rectangles (a band's
    // left and right parts).
    static std::vector<soft::Rect> OutsideHoles(const soft::Rect& view,
                                                const std::vector<soft::Span>& holes,
                                                int band = kCoverBand);
    // The same region in fewer, larger rectangles (a superset of it), for the display: each
    // rectangle shown is a request to the window system.
    static std::vector<soft::Rect> OutsideHolesToShow(const soft::Rect& view,
                                                      const std::vector<soft::Span>& holes);
    soft::Rect Bounds(const DrawItem& d, const soft::Rect& view);
    void SetClip(const soft::Rect& r);
    void Flush();

    SDL_Renderer* r_;
    bool software_;
    std::function<SDL_Surface*()> directTarget_;
    // The software path keeps what it drew (a surface keeps its pixels): only with a target.
    bool retained_ = false;
    soft::Target target_;  // where the software path draws now: the surface or a kept picture
    bool warnedTarget_ = false;
    TextureCache textures_;
    TextCache texts_;
    soft::FrameHash hashes_;
    soft::StillFront front_;
    std::uint64_t frontGeneration_ = 0;  // the texture cache's when the front was drawn
    soft::KeptScreen screen_, under_;
    SDL_Texture* rounded_ = nullptr;  // the rounded stamp, accelerated path
    std::uint64_t frame_ = 0;
    std::uint64_t nowMs_ = 0;
    soft::Rect clip_{0, 0, 0, 0};
    bool clipSet_ = false;
    soft::Rect cardClip_{0, 0, 1 << 20, 1 << 20};
    // The target's last items keyed without their pictures' looks: what moved when a look
    // changed.
    std::vector<soft::KeptScreen::Keyed>
        plainShown_;  // where the cards being drawn may change pixels
    // the batch of quads waiting for one texture (accelerated path)
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<soft::Rect> boxes_;   // this frame's item bounds while redrawing regions
    std::vector<soft::Rect> damage_;  // see Damage()
    long moved_ = 0;                  // see MovedPixels()
    std::vector<bool> hidden_;        // this frame's items FindHidden left out
    // The last frame's masks and their disjoint rectangles: a board's 81 squares stay put
    // while it is at rest, and making them disjoint compares every pair.
    std::vector<PixelRect> maskFrom_;
    std::vector<soft::Rect> maskRects_;
    const std::vector<soft::Rect>& KeptMasks(const std::vector<PixelRect>& masks);
    struct Steady {  // a picture item's shape this frame, and the rows of it that show
        int picture;
        int w, h, quarter;
        soft::RowRange rows;
    };
    std::vector<Steady> shapes_;
    std::vector<soft::Rect> coverRects_;
    size_t hiddenItems_ = 0;
    size_t cachedItems_ = 0;
    long redrawnPixels_ = 0;
    size_t covers_ = 0;
    // A cover comes back soon in play (each match's flash): its picture is kept a while.
    std::uint64_t underHoldMs_ = 2000;
    std::uint64_t lastCoverMs_ = 0;
    // After a frame with covers: the target shows the picture under them where the covers are
    // clear, coverHoles_ (one run a band of rows of coverView_), and the covers over it
    // elsewhere.
    bool coverShown_ = false;
    soft::Rect coverView_{0, 0, 0, 0};
    int coverW_ = 0, coverH_ = 0;
    std::vector<soft::Span> coverHoles_;
};

}  // namespace velmora::sdl
