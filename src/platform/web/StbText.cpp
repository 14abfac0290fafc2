/*
 * Turns strings into white pixel pictures whose alpha is the glyph coverage, rasterised by
 * stb_truetype, and keeps them for reuse between frames. Layout takes a draw item, fits its text
 * against StbMeasure, has Get find or build the picture, and then works out where it goes. Get
 * decodes the string, cuts it into lines, has Face set and draw each into one coverage buffer, and
 * grows the outline from that buffer. Measuring and drawing both go through Face::Set, so a
 * measured width agrees with the drawn one. A returned picture belongs to the cache and lasts
 * until Trim drops it, judging age by the frame numbers the caller passes.
 */
#include "platform/web/StbText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/soft/TextFit.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace velmora::web {

namespace {
// Text nobody drew for this many frames is dropped.
constexpr std::uint64_t kTextLife = 120;
// Not a hard limit: texts used in the current frame stay even when there are more of them than
// this.
constexpr size_t kMaxTexts = 768;

// UTF-8 to code points; a malformed byte becomes U+FFFD, as a font rasteriser shows it.
std::vector<std::uint32_t> Decode(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // n is how many continuation bytes the lead byte announces, -1 for a byte that cannot
        // start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For n > 0 this catches a sequence that runs past the end of the string, so the loop
        // below can read its n bytes without checking. Only one byte is skipped at a time: a
        // three-byte character cut off after two bytes gives two U+FFFD.
        if (n < 0 || i + size_t(n) >= s.size() + (n == 0 ? 1 : 0)) {
            if (n != 0) {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. C3 A9 gives 3 here, then 3 << 6 | 0x29 = 0xE9.
        std::uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

// Where a line may break and what is trimmed at its end. '\n' is absent because the text is split
// at it beforehand; the no-break space is absent, so no line breaks there.
bool IsSpace(std::uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\r';
}
}  // namespace

// One face file, read once, measured and rasterised at any size.
class StbText::Face {
  public:
    // Returns false for a file that is missing, empty or not a font; the face must not be used
    // then. Index 0 takes the first face of a collection.
    bool Load(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (data_.empty()) return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
        const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
        if (offset < 0 || !stbtt_InitFont(&info_, bytes, offset)) return false;
        stbtt_GetFontVMetrics(&info_, &ascender_, &descender_, &gap_);
        // Pixels per font unit at one pixel to the em; At only multiplies it by the size.
        perEm_ = stbtt_ScaleForMappingEmToPixels(&info_, 1.0f);
        return true;
    }

    // The face at `px` pixels to the em, rounded to whole pixels up as FreeType's are.
    struct Size {
        float scale = 0;
        int ascent = 0, height = 0, lineSkip = 0;
    };
    // The descender is negative, so subtracting it adds the depth below the baseline. With 2048
    // units to the em, ascender 1900, descender -500 and no gap, 16 px gives a scale of 1/128, an
    // ascent of 15 (14.84) and a height of 19 (18.75).
    Size At(int px) const {
        Size s;
        s.scale = perEm_ * float(px);
        s.ascent = int(std::ceil(float(ascender_) * s.scale));
        s.height = int(std::ceil(float(ascender_ - descender_) * s.scale));
        s.lineSkip = int(std::ceil(float(ascender_ - descender_ + gap_) * s.scale));
        return s;
    }

    // Glyph indices do not depend on the size, so one map serves them all. A character the face
    // lacks gets index 0, the font's own "missing" glyph, and is cached like the others.
    int Glyph(std::uint32_t cp) {
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end()) return it->second;
        const int g = stbtt_FindGlyphIndex(&info_, int(cp));
        glyphs_.emplace(cp, g);
        return g;
    }

    // A line of glyphs set on whole pixels (hinted advances are whole pixels too): where each
    // starts, and the line's extent.
    struct Line {
        std::vector<int> glyphs, x;
        int left = 0, right = 0;  // the extent, from the pen's start
        int bottom = 0;           // lowest row a glyph reaches, from the line's top
        std::vector<int> width;   // the extent of the first i + 1 glyphs
    };
    // Walks the pen along the characters, rounding each kern and each advance on its own. The
    // extent covers both the ink and the pen's path: a glyph leaning left of the start makes
    // `left` negative, and a space widens the line though it has no ink.
    Line Set(const std::uint32_t* cps, size_t n, const Size& s) {
        Line l;
        int pen = 0, prev = -1;
        for (size_t i = 0; i < n; ++i) {
            const int g = Glyph(cps[i]);
            if (prev >= 0)
                pen +=
                    int(std::lround(float(stbtt_GetGlyphKernAdvance(&info_, prev, g)) * s.scale));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info_, g, &advance, &bearing);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&info_, g, s.scale, s.scale, &x0, &y0, &x1, &y1);
            l.glyphs.push_back(g);
            l.x.push_back(pen);
            const int step = int(std::lround(float(advance) * s.scale));
            if (x1 > x0) {
                l.left = std::min(l.left, pen + x0);
                l.right = std::max(l.right, pen + x1);
                l.bottom = std::max(l.bottom, s.ascent + y1);
            }
            l.right = std::max(l.right, pen + step);
            // These never shrink from one glyph to the next, as `left` only falls and `right` only
            // rises; the line breaking in Get relies on that.
            l.width.push_back(l.right - l.left);
            pen += step;
            prev = g;
        }
        return l;
    }

    // Adds the line's glyphs' coverage into `cov` (w x h) with the pen starting at (x, y top).
    void Draw(const Line& l, const Size& s, int x, int y, std::vector<std::uint8_t>& cov, int w,
              int h) {
        for (size_t i = 0; i < l.glyphs.size(); ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&info_, l.glyphs[i], s.scale, s.scale, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw <= 0 || gh <= 0) continue;
            scratch_.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeGlyphBitmap(&info_, scratch_.data(), gw, gh, gw, s.scale, s.scale,
                                  l.glyphs[i]);
            // The box is relative to the pen on the baseline with y growing downwards, so y0 is
            // negative for ink above it and the ascent brings it to rows from the line's top.
            const int ox = x + l.x[i] + x0, oy = y + s.ascent + y0;
            for (int r = 0; r < gh; ++r) {
                const int ty = oy + r;
                // Ink outside the buffer is cut off, which happens when a single character is
                // wider than the wrap width.
                if (ty < 0 || ty >= h) continue;
                for (int c = 0; c < gw; ++c) {
                    const int tx = ox + c;
                    if (tx < 0 || tx >= w) continue;
                    std::uint8_t& d = cov[size_t(ty) * size_t(w) + size_t(tx)];
                    // The larger coverage wins instead of a sum, so neighbours that overlap cannot
                    // overflow a byte.
                    d = std::max(d, scratch_[size_t(r) * size_t(gw) + size_t(c)]);
                }
            }
        }
    }

  private:
    // info_ points into these bytes, so they must stay unchanged and in place for as long as the
    // face is used.
    std::string data_;
    stbtt_fontinfo info_{};
    int ascender_ = 0, descender_ = 0, gap_ = 0;
    float perEm_ = 0;
    std::unordered_map<std::uint32_t, int> glyphs_;
    std::vector<unsigned char> scratch_;
};

namespace {
// Lets the shared text fitting measure with a face at one size. Callers clamp px to the same
// 4..400 as Get, or the fit would be worked out for another size than the one drawn. The face must
// outlive the measure.
class StbMeasure : public soft::TextMeasure {
  public:
    StbMeasure(StbText::Face& face, int px) : face_(face), size_(face.At(px)) {}
    int LineSkip() override { return size_.lineSkip; }
    bool Width(const std::string& text, int* w) override {
        const std::vector<std::uint32_t> cps = Decode(text);
        // A line ends at a break; the widest counts, as a line is measured on its own.
        *w = 0;
        size_t from = 0;
        // Runs one step past the end so that the last line, which no break closes, is measured
        // too.
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i < cps.size() && cps[i] != '\n') continue;
            auto line = face_.Set(cps.data() + from, i - from, size_);
            *w = std::max(*w, line.right - line.left);
            from = i + 1;
        }
        return true;
    }

  private:
    StbText::Face& face_;
    StbText::Face::Size size_;
};

// The glyphs grown by `o` pixels all round (a round pen), with a soft edge: the outline
// picture, `o` wider on every side than the fill.
std::vector<std::uint8_t> Grow(const std::vector<std::uint8_t>& cov, int w, int h, int o) {
    // Room for the pen on every side: a tap moves a pixel by at most `o`, so the writes below stay
    // inside without a bounds check.
    const int ow = w + 2 * o, oh = h + 2 * o;
    struct Tap {
        int dx, dy;
        float k;
    };
    std::vector<Tap> taps;
    for (int dy = -o; dy <= o; ++dy)
        for (int dx = -o; dx <= o; ++dx) {
            // whole within the pen's width, fading over the pixel beyond it
            const float k =
                std::clamp(float(o) + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            // For o = 1 the centre and its four neighbours weigh 1 and the diagonals 2 - 1.414 =
            // 0.586, so a full pixel gives its diagonal neighbours 149 of 255.
            if (k > 0) taps.push_back({dx, dy, k});
        }
    // Each inked pixel spreads to the pen's reach (most of a text's box is empty, and an empty
    // pixel adds nothing): the most any of them gives a pixel is its outline's coverage.
    std::vector<float> best(size_t(ow) * size_t(oh), 0.0f);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            const float c = float(cov[size_t(sy) * size_t(w) + size_t(sx)]);
            if (c == 0) continue;
            for (const Tap& t : taps) {
                float& b = best[size_t(sy + o - t.dy) * size_t(ow) + size_t(sx + o - t.dx)];
                b = std::max(b, c * t.k);
            }
        }
    std::vector<std::uint8_t> out(best.size());
    for (size_t i = 0; i < best.size(); ++i) out[i] = std::uint8_t(best[i] + 0.5f);
    return out;
}

// Coverage goes into the top byte, the alpha: 128 becomes 0x80FFFFFF. As the colour is always
// white, Get needs no colour in its key, and one picture serves a text in whatever colour it is
// drawn.
std::vector<std::uint32_t> White(const std::vector<std::uint8_t>& cov) {
    std::vector<std::uint32_t> px(cov.size());
    for (size_t i = 0; i < cov.size(); ++i) px[i] = (std::uint32_t(cov[i]) << 24) | 0x00FFFFFFu;
    return px;
}
}  // namespace

// A face that does not load is logged and left null rather than stopping the program.
StbText::StbText(const std::string& regularFile, const std::string& boldFile) {
    regular_ = std::make_unique<Face>();
    if (!regular_->Load(regularFile)) {
        Log::Line("text: cannot read the face " + regularFile);
        regular_.reset();
    }
    bold_ = std::make_unique<Face>();
    if (boldFile.empty() || !bold_->Load(boldFile)) {
        if (!boldFile.empty()) Log::Line("text: cannot read the face " + boldFile);
        bold_.reset();
    }
}

// Defined here because destroying the faces needs the complete Face type.
StbText::~StbText() = default;

bool StbText::HasFonts() const {
    return regular_ != nullptr;
}

// Bold text falls back to the regular face when there is no bold one. Null means no usable face,
// and callers check for it.
StbText::Face* StbText::FaceFor(bool bold) {
    return bold && bold_ ? bold_.get() : regular_.get();
}

int StbText::LineSkip(int px, bool bold) {
    Face* f = FaceFor(bold);
    return f ? f->At(std::clamp(px, 4, 400)).lineSkip : 0;
}

int StbText::Width(const std::string& text, int px, bool bold) {
    Face* f = FaceFor(bold);
    if (!f) return 0;
    StbMeasure m(*f, std::clamp(px, 4, 400));
    int w = 0;
    m.Width(text, &w);
    return w;
}

// Returns the cached picture or builds it, and null when there is no face or nothing to draw. The
// key holds everything that changes the pixels; a new parameter that affects them must be added to
// it, or texts would share the wrong picture.
const TextPicture* StbText::Get(const std::string& text, int px, bool bold, int outlinePx,
                                int wrapWidth, TextAlign align, std::uint64_t frame) {
    Face* face = FaceFor(bold);
    if (!face) return nullptr;
    px = std::clamp(px, 4, 400);
    std::string key = text;
    key += '\x1f';
    key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(outlinePx) + "w" +
           std::to_string(wrapWidth) + char('0' + int(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame;
        return it->second.failed ? nullptr : &it->second;
    }
    // Remembers the failure under the same key, so a text that cannot be drawn is not laid out
    // again each frame. It moves `key` away, so Get must return right after calling it.
    auto failed = [&]() -> const TextPicture* {
        TextPicture none;
        none.failed = true;
        none.used = frame;
        texts_.emplace(std::move(key), std::move(none));
        return nullptr;
    };
    StbMeasure measure(*face, px);
    const std::string shown = soft::Bounded(measure, text, wrapWidth);
    if (shown.empty()) return failed();
    const Face::Size size = face->At(px);
    const std::vector<std::uint32_t> cps = Decode(shown);

    // The lines: the string's own breaks, and with a wrap width the longest run of words
    // that fits (a word wider than the line is broken where it stops fitting).
    struct Span {
        size_t from, to;
    };
    std::vector<Span> spans;
    // Cuts [a, end) into spans. An empty paragraph still gives one empty span, which keeps a blank
    // line's height.
    auto paragraph = [&](size_t a, size_t end) {
        for (;;) {
            const Face::Line whole = face->Set(cps.data() + a, end - a, size);
            if (whole.right - whole.left <= wrapWidth || end - a <= 1) {
                spans.push_back({a, end});
                return;
            }
            // the most characters that fit (at least one), then back to the last space in
            // them or the one right after them
            size_t fit = a + 1;
            while (fit < end && whole.width[fit - a] <= wrapWidth) ++fit;
            // The whole run did not fit, so the scan stopped before `end` and cps[fit] is
            // readable. With 10 px glyphs and a wrap width of 35, "ab cd" stops at fit = 3 ('c'),
            // steps back to the space at 2, and gives "ab" and then "cd".
            size_t cut = fit;
            if (!IsSpace(cps[fit]))
                for (size_t k = fit; k-- > a + 1;)
                    if (IsSpace(cps[k])) {
                        cut = k;
                        break;
                    }
            spans.push_back({a, cut});
            // cut is at least a + 1, so each round moves forward and the loop ends.
            a = cut;
            while (a < end && IsSpace(cps[a])) ++a;
            // Only spaces were left: they make no line of their own.
            if (a == end) return;
        }
    };
    if (wrapWidth <= 0) {
        spans.push_back({0, cps.size()});
    } else {
        size_t from = 0;
        for (size_t i = 0; i <= cps.size(); ++i)
            if (i == cps.size() || cps[i] == '\n') {
                paragraph(from, i);
                from = i + 1;
            }
    }

    std::vector<Face::Line> lines;
    int widest = 0, h = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        // trailing spaces take no room at a line's end
        size_t to = spans[i].to;
        while (to > spans[i].from && wrapWidth > 0 && IsSpace(cps[to - 1])) --to;
        // Set again for the span alone, since trimming and a new starting pen change the extent.
        lines.push_back(face->Set(cps.data() + spans[i].from, to - spans[i].from, size));
        widest = std::max(widest, lines.back().right - lines.back().left);
        // Line i starts i line skips down, and its depth is the face's height or its lowest ink if
        // that is deeper. Three lines with skip 20 and height 19 give 59.
        h = std::max(h, int(i) * size.lineSkip + std::max(size.height, lines.back().bottom));
    }
    // Several lines arise only with a positive wrap width, and they are aligned within all of it.
    // A single line gets a box just its own width, so alignment does not shift it here.
    const int w = lines.size() > 1 ? wrapWidth : widest;
    // Text made only of spaces ends here when wrapped, as trimming leaves it no width.
    if (w <= 0 || h <= 0) return failed();
    if (w > soft::kMaxTextSide || h > soft::kMaxTextSide) return failed();
    std::vector<std::uint8_t> cov(size_t(w) * size_t(h), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lw = lines[i].right - lines[i].left;
        const int x = align == TextAlign::Left    ? 0
                      : align == TextAlign::Right ? w - lw
                                                  : (w - lw) / 2;
        // Subtracting `left` shifts the pen right by any overhang: with left = -1 the pen starts
        // one pixel in and the ink begins at column x.
        face->Draw(lines[i], size, x - lines[i].left, int(i) * size.lineSkip, cov, w, h);
    }
    TextPicture t;
    t.w = w;
    t.h = h;
    t.fillPx = White(cov);
    // The outline picture lines up with the fill when placed outlinePx further left and up.
    if (outlinePx > 0) {
        t.outlinePx = outlinePx;
        t.ow = w + 2 * outlinePx;
        t.oh = h + 2 * outlinePx;
        t.outlinePixels = White(Grow(cov, w, h, outlinePx));
    }
    t.used = frame;
    return &texts_.emplace(std::move(key), std::move(t)).first->second;
}

// Null when there is nothing to draw; x and y are then left untouched.
const TextPicture* StbText::Layout(const DrawItem& d, float* x, float* y, std::uint64_t frame) {
    if (d.text.empty() || d.fontPx <= 0) return nullptr;
    Face* face = FaceFor(d.bold);
    if (!face) return nullptr;
    const int px = soft::TextPx(d);
    StbMeasure measure(*face, std::clamp(px, 4, 400));
    // Declared out here because the reference FitText returns may point into it and is still read
    // by Get.
    std::string storage;
    int wrapWidth = 0;
    const std::string& text = soft::FitText(d, px, measure, storage, &wrapWidth);
    const TextPicture* t = Get(text, px, d.bold, soft::OutlinePx(d, px), wrapWidth, d.align, frame);
    if (!t) return nullptr;
    soft::PlaceText(d, px, t->w, t->h, x, y);
    return t;
}

// Counts the pixels only, at four bytes each, not the keys or the font files.
size_t StbText::Bytes() const {
    size_t bytes = 0;
    for (const auto& [key, t] : texts_) bytes += (t.fillPx.size() + t.outlinePixels.size()) * 4;
    return bytes;
}

// With fewer than 64 texts it sweeps only on every 60th frame, so an old text may stay a little
// longer. `frame` must not be lower than one already given to Get: the unsigned difference would
// wrap and the text would count as old.
void StbText::Trim(std::uint64_t frame) {
    if (texts_.size() < 64 && frame % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Last used in frame 100, a text survives frame 220 and may go from 221. Over the limit,
        // texts not used in this frame go in the map's order, not by age, until the count is back
        // at the limit. Pictures fetched in this same frame pass both tests, so their pointers
        // stay valid.
        const bool old = frame - it->second.used > kTextLife ||
                         (texts_.size() > kMaxTexts && it->second.used != frame);
        it = old ? texts_.erase(it) : std::next(it);
    }
}

}  // namespace velmora::web
