#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/services/Overlay.h"
#include "platform/soft/FrameHash.h"
#include "platform/soft/KeptScreen.h"
#include "platform/soft/OverlayCards.h"
#include "platform/soft/Resample.h"
#include "platform/soft/Shapes.h"
#include "platform/soft/SoftBlit.h"
#include "platform/soft/StillFront.h"
#include "platform/web/StbText.h"

namespace velmora::web {

// The browser's painter: draws a DrawList (and the services' cards over it) on the CPU into
// a frame of Screen::width x Screen::height, with the desktop software path's own drawing
// (soft/): pictures from resampled copies once their size holds, the unchanged front of the
// list kept as one picture, the cards laid out alike; text through stb_truetype (StbText).
// The page puts Rgba() on its canvas.
class CanvasPainter : private soft::CardCanvas {
  public:
    explicit CanvasPainter(std::string regularFontFile, std::string boldFontFile);
    ~CanvasPainter() override;
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Draws the list (and the services' cards over it) into a canvas of Screen::width x
    // Screen::height; returns false, drawing nothing, when the frame equals the last one drawn.
    bool Draw(const DrawList& list, const std::vector<OverlayCard>& cards);
    // width*height*4 bytes, R,G,B,A, row 0 at the top, for putImageData
    const std::uint8_t* Rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }
    int Width() const { return w_; }
    int Height() const { return h_; }

    bool HasFonts() const { return text_.HasFonts(); }
    // Where the last drawn frame changed the canvas: only these rectangles of Rgba() need to
    // go to the page (putImageData's dirty rectangle). The whole canvas after a frame drawn
    // whole; empty after a Draw that returned false.
    const std::vector<soft::Rect>& Damage() const { return damage_; }
    // The next Draw draws the whole frame, even an unchanged one (the canvas lost what it
    // showed).
    void Invalidate() {
        drawn_ = false;
        kept_.Invalidate();
    }
    // Items of the last frame that came from the kept still front rather than being drawn.
    size_t CachedItems() const { return cachedItems_; }
    int TextCount() const { return text_.Count(); }
    // Bytes the painter holds: the canvas, the kept front, the pictures' copies (ready and
    // under way), texts.
    size_t HeldBytes() const;

  private:
    // What is kept of each picture of the bank: what its pixels are like and its ready copies,
    // all made again when the bank's revision of it changes.
    struct Look {
        int revision = -1;
        bool known = false;
        soft::PictureKind kind;
        soft::SteadyCopies copies;
        std::uint64_t used = 0;  // frame
    };
    Look* LookOf(int picture);
    void NoteSteadyShapes(const DrawList& list);
    void TrimCopies();

    void DrawFrame(const DrawList& list, const std::vector<OverlayCard>& cards,
                   const soft::Rect& view);
    void DrawBase(const soft::Rect& view, Color clear);
    // Items [from, to) within `region`; with `boxes`, only those whose box reaches into it.
    void DrawItems(const DrawList& list, const std::vector<soft::Rect>& masks,
                   const soft::Rect& region, size_t from, size_t to,
                   const std::vector<soft::Rect>* boxes);
    soft::Rect Bounds(const DrawItem& d, const soft::Rect& view);
    void DrawPicture(const DrawItem& d, const soft::Rect& clip);
    void DrawText(const DrawItem& d, const soft::Rect& clip);
    void BlitText(const TextPicture& t, int x, int y, soft::Rgba8 fill, soft::Rgba8 outline,
                  const soft::Rect& clip);

    // the cards' canvas
    void Rect(float x, float y, float w, float h, Color c, const soft::Rect& clip) override;
    void Rounded(float x, float y, float w, float h, float radius, Color c) override;
    void Label(const std::string& text, float px, bool bold, float x, float y, float w, float h,
               TextAlign align, Color color, bool wrap) override;

    StbText text_;
    soft::FrameHash hashes_{1.0f};  // every upright picture lands on whole pixels
    soft::StillFront front_;
    soft::KeptScreen kept_;  // what the canvas shows: the last frame's items and their boxes
    std::vector<soft::Rect> damage_;
    std::vector<Look> looks_;
    soft::BandBudget bands_;  // big copies: one band a frame between all pictures
    std::uint64_t generation_ = 0, frontGeneration_ = 0;  // a picture's look changed
    std::vector<std::uint32_t> rgba_;                     // R, G, B, A bytes in memory
    soft::Target target_;
    soft::Rect cardClip_;
    int w_ = 0, h_ = 0;
    std::uint64_t shown_ = 0, frame_ = 0;
    bool drawn_ = false;
    size_t cachedItems_ = 0;
};

}  // namespace velmora::web
