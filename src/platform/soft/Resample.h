#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Picture.h"

namespace velmora::soft {

// Area-weighted resampling in premultiplied alpha: every source texel contributes by how
// much of it falls under the target pixel, so a jewel shrunk to a board cell keeps its
// anti-aliased edge instead of picking every other texel. Bank pixel layout in and out.
void Resample(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh);

// The same, a band of output rows at a time: rows made in any bands, in rising order, are
// the pixels Resample makes. Each source row is resampled across once, into a ring of rows
// a few deep, not all at once into a buffer of the whole picture's height.
class Resampler {
  public:
    Resampler(int sw, int sh, int dw, int dh);
    // Output rows [from, to) of a dw x dh picture from the sw x sh `src`, into `dst`, which
    // holds that picture's rows from `dstRow0` on (row 0: the whole picture). Any rows in any
    // order are the same pixels; rising bands reuse the most source rows.
    void Rows(const std::uint32_t* src, std::uint32_t* dst, int from, int to, int dstRow0 = 0);
    int Height() const { return dh_; }

  private:
    struct Tap {
        int i;
        float w;
    };
    const float* Across(const std::uint32_t* src, int row);

    int sw_, sh_, dw_, dh_;
    std::vector<Tap> tx_, ty_;            // each output column's and row's texels
    std::vector<int> txFirst_, tyFirst_;  // where each one's taps start
    int ringRows_ = 0;
    std::vector<float> ring_;   // source rows resampled across
    std::vector<int> ringRow_;  // the source row each ring slot holds
    std::vector<float> acc_;    // the output row being summed
};

// The bands of big copies one painter makes in a frame (one picture makes at most one),
// whichever pictures they are of: pictures asked for first in a frame (lower in the list) get
// them first.
struct BandBudget {
    int perFrame = 2;
    std::uint64_t frame = 0;
    int left = 0;  // in `frame`
};

// Rows [from, to) of a picture.
struct RowRange {
    int from = 0, to = 1 << 30;
};

// The software path's copies of one picture resampled to the sizes (and quarter turns) it is
// drawn at steadily, ready to blend (premultiplied, in the target's order), and the shapes it
// was lately asked for that may become steady.
class SteadyCopies {
  public:
    struct Shape {
        int w = 0, h = 0, turn = 0;
        bool operator==(const Shape&) const = default;
    };
    struct Copy {
        Shape shape;
        std::vector<std::uint32_t> px;  // ready to blend (Image::ready)
        bool opaque = false;
        std::uint64_t used = 0;  // frame
        // Per row, the longest run of clear texels, [clearFrom, clearTo) (empty when the row
        // has none): where a see-through cover drawn from this copy leaves what lies under
        // it as it is.
        std::vector<std::int32_t> clearFrom, clearTo;
        // The rows of the w x h copy that `px` (and the clear runs) hold, from `rowFrom` on:
        // a big copy holds only the rows that showed (a background 3200 rows tall in a window
        // 1080 rows high), grown as more come into view.
        int rowFrom = 0;
        int RowTo() const { return rowFrom + (shape.w > 0 ? int(px.size() / size_t(shape.w)) : 0); }
        std::shared_ptr<Resampler> grower;  // made the first time the copy grows
    };

    // The copy of `picture` at w x h turned by `turn` quarters (1 counter-clockwise, 3
    // clockwise), made once that shape has held for a few of the frames the picture was shown
    // in (asked for once per frame for every item that shows it, drawn or not, so that when
    // a copy is made does not depend on what a partial redraw drew); nullptr while it has not
    // (the caller stretches the original meanwhile). A copy bigger than kBandPixels is made a
    // band of rows in each frame it is asked for (a background at the size of a big window
    // would take a whole frame and more at once), and is there once the last band is made.
    // `made` is set when this call finished a copy.
    // `rgba`: ready for a target laid out R, G, B, A (soft::Target::rgba).
    // `bands`, when given, is shared by all of one painter's pictures: one band a frame
    // between them.
    // `shown`: the rows of the copy that can show this frame (all of them unless told). A big
    // upright copy is made of those rows only and grows as others come into view: a few at a
    // time at once (a scroll), more by giving the copy back and making it again for the rows
    // that show (`dropped` set: the picture looks stretched meanwhile).
    const Copy* Get(const Picture& picture, int w, int h, int turn, std::uint64_t frame, bool* made,
                    bool rgba = false, BandBudget* bands = nullptr, RowRange shown = {},
                    bool* dropped = nullptr);

    // The copy at that shape if one was made; nullptr otherwise.
    const Copy* Find(int w, int h, int turn, std::uint64_t frame);

    bool Empty() const { return copies_.empty(); }
    size_t Count() const { return copies_.size(); }
    // The bytes of the copies, the least recently drawn one (nullptr when there is none) and
    // giving it back; with `bigSince`, leaving out the copies of kHeldPixels or more drawn
    // since that frame.
    size_t Bytes(std::uint64_t bigSince = ~std::uint64_t(0)) const;
    const Copy* Oldest(std::uint64_t bigSince = ~std::uint64_t(0)) const;
    void DropOldest(std::uint64_t bigSince = ~std::uint64_t(0));
    void Clear();

    // Per row of the picture itself, its longest run of clear texels (as a Copy's), worked out
    // the first time it is asked for.
    struct ClearRows {
        std::vector<std::int32_t> from, to;
    };
    const ClearRows& ClearRowsOf(const Picture& p);
    // Gives back a big copy under way whose shape was not shown in the last frames (the
    // picture went from the screen before its copy was whole).
    void DropStalled(std::uint64_t frame);
    size_t PendingBytes() const;  // held by copies under way

    // The pixels one band of a big copy resamples.
    static constexpr int kBandPixels = 1 << 18;
    // A copy this big (4 MB: a background or a flash over a window of 1366 x 768 or more).
    static constexpr int kHeldPixels = 1 << 20;

  private:
    // A big copy under way: the source (turned, if it is) kept with it, since the bank may
    // give a picture's pixels back between frames.
    struct Pending {
        Copy copy;
        std::vector<std::uint32_t> src;
        std::unique_ptr<Resampler> resampler;
        int rows = 0;             // made so far (rows [copy.rowFrom, rows))
        int rowTo = 0;            // where it ends
        std::uint64_t frame = 0;  // the last frame a band was made in
        std::uint64_t asked = 0;  // the last frame it was asked for
        bool rgba = false;
    };
    const Copy* Finish(Copy v, bool* made);
    static bool Counted(const Copy& c, std::uint64_t bigSince);
    // Adds the rows of `shown` the copy lacks, when they are few; false when it cannot.
    bool Grow(Copy& v, const Picture& p, RowRange shown, bool rgba);

    struct Candidate {
        Shape shape;
        int frames = 0;
        std::uint64_t last = 0;  // in drawn frames
    };
    std::vector<Copy> copies_;
    ClearRows originalClear_;
    bool originalClearKnown_ = false;
    std::vector<Candidate> candidates_;
    // One per shape under way: a picture may be shown steadily at two sizes at once (two
    // tiles a pixel apart).
    std::vector<std::unique_ptr<Pending>> pending_;
    int churn_ = 0;  // copies thrown away to make room for another size
    std::uint64_t drawnFrame_ = 0, drawnCount_ = 0;  // frames it was drawn in
};

}  // namespace velmora::soft
