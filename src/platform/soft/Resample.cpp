#include "platform/soft/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/soft/SoftBlit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::soft {

namespace {
// Frames in a row a size must repeat before the software path keeps a resampled copy, and
// how many copies and would-be copies one picture keeps.
constexpr int kSteadyFrames = 4;
constexpr size_t kMaxCopies = 4;
constexpr size_t kMaxCandidates = 4;
constexpr int kMaxChurn = 6;
// The longest run of clear texels of one row, [*from, *to) (0, 0 when it has none).
void ClearRun(const std::uint32_t* row, int w, std::int32_t* runFrom, std::int32_t* runTo) {
    int best = 0, bestFrom = 0;
    for (int x = 0; x < w;) {
        if ((row[x] >> 24) != 0) {
            ++x;
            continue;
        }
        int from = x;
        while (x < w && (row[x] >> 24) == 0) ++x;
        if (x - from > best) best = x - from, bestFrom = from;
    }
    *runFrom = bestFrom;
    *runTo = bestFrom + best;
}

void ClearRuns(const std::uint32_t* px, int w, int h, std::vector<std::int32_t>& runFrom,
               std::vector<std::int32_t>& runTo) {
    runFrom.assign(size_t(h), 0);
    runTo.assign(size_t(h), 0);
    for (int y = 0; y < h; ++y)
        ClearRun(px + size_t(y) * size_t(w), w, &runFrom[size_t(y)], &runTo[size_t(y)]);
}

void NoteClearRuns(SteadyCopies::Copy& v) {
    const int rows = v.RowTo() - v.rowFrom;
    if (v.opaque) {
        v.clearFrom.assign(size_t(rows), 0);
        v.clearTo.assign(size_t(rows), 0);
        return;
    }
    ClearRuns(v.px.data(), v.shape.w, rows, v.clearFrom, v.clearTo);
}
}  // namespace

namespace {

// lround for a value that is not negative, without the library call: the fraction after
// truncation is exact in float, so a half rounds up just as lround rounds it away from zero.
inline long RoundHalfUp(float v) {
    long t = long(v);
    return t + long(v - float(t) >= 0.5f);
}

}  // namespace

Resampler::Resampler(int sw, int sh, int dw, int dh) : sw_(sw), sh_(sh), dw_(dw), dh_(dh) {
    auto taps = [](int s, int d, std::vector<Tap>& out, std::vector<int>& first) {
        first.assign(size_t(d) + 1, 0);
        float step = float(s) / float(d);
        for (int o = 0; o < d; ++o) {
            first[size_t(o)] = int(out.size());
            float a = o * step, b = a + step;
            if (step < 1) {  // enlarging: a tent between the two nearest texels
                float c = (o + 0.5f) * step - 0.5f;
                int i0 = int(std::floor(c));
                float f = c - float(i0);
                out.push_back({std::clamp(i0, 0, s - 1), 1 - f});
                out.push_back({std::clamp(i0 + 1, 0, s - 1), f});
                continue;
            }
            for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < s; ++i) {
                float w = std::min(b, float(i + 1)) - std::max(a, float(i));
                if (w > 1e-5f) out.push_back({i, w / step});
            }
        }
        first[size_t(d)] = int(out.size());
    };
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    taps(sw, dw, tx_, txFirst_);
    taps(sh, dh, ty_, tyFirst_);
    // Output rows take source rows in rising order, so a ring one row deeper than the
    // widest span of rows an output row takes holds every row still to be used.
    int span = 1;
    for (int y = 0; y < dh; ++y) {
        int a = tyFirst_[size_t(y)], b = tyFirst_[size_t(y) + 1];
        if (b > a) span = std::max(span, ty_[size_t(b - 1)].i - ty_[size_t(a)].i + 1);
    }
    ringRows_ = span + 1;
    ring_.resize(size_t(ringRows_) * size_t(dw) * 4);
    ringRow_.assign(size_t(ringRows_), -1);
    acc_.resize(size_t(dw) * 4);
}

// One source row resampled across: premultiplied sums of the texels under each output
// column, left in float for the pass down.
const float* Resampler::Across(const std::uint32_t* src, int row) {
    float* o = &ring_[size_t(row % ringRows_) * size_t(dw_) * 4];
    if (ringRow_[size_t(row % ringRows_)] == row) return o;
    ringRow_[size_t(row % ringRows_)] = row;
    const std::uint32_t* s = src + size_t(row) * size_t(sw_);
#if defined(__SSE2__)
    const __m128 rgb = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 oneA = _mm_set_ps(1.0f, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int x = 0; x < dw_; ++x) {
        const Tap* t = &tx_[size_t(txFirst_[size_t(x)])];
        const Tap* end = &tx_[0] + txFirst_[size_t(x) + 1];
#if defined(__SSE2__)
        __m128 acc = _mm_setzero_ps();
        for (; t != end; ++t) {
            std::uint32_t p = s[t->i];
            float a = float(p >> 24) * t->w;
            __m128i c =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero), zero);
            // (r, g, b, 1) times a: the alpha lane sums a itself
            __m128 v = _mm_or_ps(_mm_and_ps(_mm_cvtepi32_ps(c), rgb), oneA);
            acc = _mm_add_ps(acc, _mm_mul_ps(v, _mm_set1_ps(a)));
        }
        _mm_storeu_ps(o + size_t(x) * 4, acc);
#else
        float acc[4] = {0, 0, 0, 0};
        for (; t != end; ++t) {
            std::uint32_t p = s[t->i];
            float a = float(p >> 24) * t->w;
            acc[0] += float(p & 255) * a;
            acc[1] += float((p >> 8) & 255) * a;
            acc[2] += float((p >> 16) & 255) * a;
            acc[3] += a;
        }
        std::memcpy(o + size_t(x) * 4, acc, sizeof acc);
#endif
    }
    return o;
}

void Resampler::Rows(const std::uint32_t* src, std::uint32_t* dst, int from, int to, int dstRow0) {
    if (ringRows_ == 0) return;
    from = std::max(from, 0);
    to = std::min(to, dh_);
    const size_t n = size_t(dw_) * 4;
    for (int y = from; y < to; ++y) {
        std::fill(acc_.begin(), acc_.end(), 0.0f);
        for (int k = tyFirst_[size_t(y)]; k < tyFirst_[size_t(y) + 1]; ++k) {
            const float* in = Across(src, ty_[size_t(k)].i);
            const float w = ty_[size_t(k)].w;
#if defined(__SSE2__)
            const __m128 ww = _mm_set1_ps(w);
            for (size_t i = 0; i < n; i += 4)
                _mm_storeu_ps(&acc_[i], _mm_add_ps(_mm_loadu_ps(&acc_[i]),
                                                   _mm_mul_ps(_mm_loadu_ps(in + i), ww)));
#else
            for (size_t i = 0; i < n; ++i) acc_[i] += in[i] * w;
#endif
        }
        std::uint32_t* out = dst + size_t(y - dstRow0) * size_t(dw_);
        for (int x = 0; x < dw_; ++x) {
            const float* a = &acc_[size_t(x) * 4];
            std::uint32_t px = 0;
            if (a[3] > 0.5f) {
                const std::uint32_t alpha = std::uint32_t(std::min(RoundHalfUp(a[3]), 255l));
#if defined(__SSE2__)
                __m128 q = _mm_div_ps(_mm_loadu_ps(a), _mm_set1_ps(a[3]));
                __m128i t = _mm_cvttps_epi32(q);
                __m128 f = _mm_sub_ps(q, _mm_cvtepi32_ps(t));
                t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(f, _mm_set1_ps(0.5f))));
                t = _mm_packs_epi32(t, t);
                px = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(t, t))) & 0xffffffu;
#else
                auto ch = [&](float v) {
                    return std::uint32_t(std::clamp(RoundHalfUp(v / a[3]), 0l, 255l));
                };
                px = ch(a[0]) | (ch(a[1]) << 8) | (ch(a[2]) << 16);
#endif
                px |= alpha << 24;
            }
            out[x] = px;
        }
    }
}

void Resample(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh) {
    Resampler r(sw, sh, dw, dh);
    r.Rows(src, dst, 0, dh);
}

const SteadyCopies::Copy* SteadyCopies::Get(const Picture& p, int w, int h, int turn,
                                            std::uint64_t frame, bool* made, bool rgba,
                                            BandBudget* bands, RowRange shown, bool* dropped) {
    Shape shape{w, h, turn};
    // Only a big upright copy is held in part: a small one is made at once, and a turned one
    // is a jewel or a tile, whole on screen.
    const bool inPart = turn == 0 && w > 0 && h > 0 && size_t(w) * size_t(h) > size_t(kBandPixels);
    if (!inPart) shown = {0, h};
    shown.from = std::clamp(shown.from, 0, std::max(h, 0));
    shown.to = std::clamp(shown.to, shown.from, std::max(h, 0));
    for (size_t i = 0; i < copies_.size(); ++i) {
        Copy& v = copies_[i];
        if (v.shape != shape) continue;
        v.used = frame;
        if (shown.from >= shown.to || (v.rowFrom <= shown.from && v.RowTo() >= shown.to) ||
            Grow(v, p, shown, rgba))
            return &v;
        // Too many rows came into view at once to resample in this frame: made again, a
        // band a frame, for the rows that show now.
        copies_.erase(copies_.begin() + std::ptrdiff_t(i));
        if (dropped) *dropped = true;
        break;
    }
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    // A picture that keeps changing size slowly (a glow that pulses) would be resampled
    // over and over; after a few copies thrown away it is only ever stretched.
    if (churn_ > kMaxChurn) return nullptr;
    // Only a shape that holds for a few frames is worth a resampled copy; a popup that
    // scales in is stretched meanwhile.
    Candidate* c = nullptr;
    for (auto& k : candidates_)
        if (k.shape == shape) c = &k;
    if (!c) {
        if (candidates_.size() >= kMaxCandidates) {
            auto oldest = std::min_element(candidates_.begin(), candidates_.end(),
                                           [](auto& a, auto& b) { return a.last < b.last; });
            candidates_.erase(oldest);
        }
        candidates_.push_back({shape, 0, 0});
        c = &candidates_.back();
    }
    // Counted in the frames this picture was shown at all: a shape in every one of them is
    // steady.
    if (drawnFrame_ != frame) {
        drawnFrame_ = frame;
        ++drawnCount_;
    }
    if (c->last != drawnCount_) {
        c->frames = c->last + 1 == drawnCount_ || c->frames == 0 ? c->frames + 1 : 1;
        c->last = drawnCount_;
    }
    // A copy under way whose shape missed a frame the picture was shown in is dropped (it
    // would start over once steady again); so is one whose shape is no longer a candidate.
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& j) {
        for (const Candidate& k : candidates_)
            if (k.shape == j->copy.shape) return k.last + 1 < drawnCount_;
        return true;
    });
    if (c->frames < kSteadyFrames) return nullptr;
    Pending* job = nullptr;
    for (auto& j : pending_)
        if (j->copy.shape == shape) job = j.get();
    if (!job) {
        const std::uint32_t* src = p.px.data();
        int sw = p.w, sh = p.h;
        std::vector<std::uint32_t> turned;
        if (turn != 0) {
            // A quarter turn counter-clockwise (1) or clockwise (3) on screen.
            turned.resize(p.px.size());
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    int tx = turn == 1 ? y : sh - 1 - y, ty = turn == 1 ? sw - 1 - x : x;
                    turned[size_t(ty) * size_t(sh) + size_t(tx)] =
                        src[size_t(y) * size_t(sw) + size_t(x)];
                }
            src = turned.data();
            std::swap(sw, sh);
        }
        Copy v;
        v.shape = shape;
        v.used = frame;
        if (size_t(w) * size_t(h) <= size_t(kBandPixels)) {
            v.px.resize(size_t(w) * size_t(h));
            Resample(src, sw, sh, v.px.data(), w, h);
            v.opaque = Opaque(v.px.data(), v.px.size());
            MakeReady(v.px.data(), v.px.size(), rgba);
            return Finish(std::move(v), made);
        }
        auto fresh = std::make_unique<Pending>();
        fresh->copy = std::move(v);
        // A picture wholly out of view is made from its first row shown later on.
        if (shown.from >= shown.to)
            shown = {std::min(shown.from, h - 1), std::min(shown.from, h - 1) + 1};
        fresh->copy.rowFrom = shown.from;
        fresh->rows = shown.from;
        fresh->rowTo = shown.to;
        // Untouched until each band is made: the pages come one band at a time, too.
        fresh->copy.px.reserve(size_t(w) * size_t(shown.to - shown.from));
        fresh->copy.opaque = true;
        fresh->src = turn != 0 ? std::move(turned) : p.px;
        fresh->resampler = std::make_unique<Resampler>(sw, sh, w, h);
        fresh->rgba = rgba;
        fresh->frame = frame - 1;
        job = fresh.get();
        pending_.push_back(std::move(fresh));
    }
    job->asked = frame;
    // Rows that came into view below while it is made are made with it; rows above, once it
    // is whole (Grow).
    job->rowTo = std::max(job->rowTo, shown.to);
    if (job->frame == frame) return nullptr;  // this frame's band is made
    if (bands) {
        if (bands->frame != frame) bands->frame = frame, bands->left = bands->perFrame;
        if (bands->left == 0) return nullptr;  // another picture's band took this frame
        --bands->left;
    }
    job->frame = frame;
    const int from = job->copy.rowFrom;
    const int to = std::min(job->rowTo, job->rows + std::max(1, kBandPixels / w));
    std::vector<std::uint32_t>& px = job->copy.px;
    px.resize(size_t(to - from) * size_t(w));
    std::uint32_t* band = px.data() + size_t(job->rows - from) * size_t(w);
    const size_t n = size_t(to - job->rows) * size_t(w);
    job->resampler->Rows(job->src.data(), px.data(), job->rows, to, from);
    job->copy.opaque = job->copy.opaque && Opaque(band, n);
    MakeReady(band, n, job->rgba);
    job->rows = to;
    if (to < job->rowTo) return nullptr;
    Copy v = std::move(job->copy);
    v.used = frame;
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& j) { return j.get() == job; });
    const Copy* whole = Finish(std::move(v), made);
    Copy& done = copies_.back();
    if (shown.from >= done.rowFrom || Grow(done, p, shown, rgba)) return whole;
    // (scrolled up by more than a band while it was made: started again from there)
    copies_.pop_back();
    if (made) *made = false;
    return nullptr;
}

bool SteadyCopies::Grow(Copy& v, const Picture& p, RowRange shown, bool rgba) {
    const int w = v.shape.w, h = v.shape.h;
    if (v.shape.turn != 0 || p.w <= 0 || p.h <= 0 || p.px.size() < size_t(p.w) * size_t(p.h))
        return false;
    const int oldFrom = v.rowFrom, oldTo = v.RowTo();
    const int from = std::min(oldFrom, shown.from), to = std::min(h, std::max(oldTo, shown.to));
    if (size_t(oldFrom - from + to - oldTo) * size_t(w) > size_t(kBandPixels)) return false;
    if (!v.grower) v.grower = std::make_shared<Resampler>(p.w, p.h, w, h);
    std::vector<std::uint32_t> px(size_t(to - from) * size_t(w));
    std::copy(v.px.begin(), v.px.end(),
              px.begin() + std::ptrdiff_t(size_t(oldFrom - from) * size_t(w)));
    std::vector<std::int32_t> clearFrom(size_t(to - from), 0), clearTo(size_t(to - from), 0);
    std::copy(v.clearFrom.begin(), v.clearFrom.end(), clearFrom.begin() + (oldFrom - from));
    std::copy(v.clearTo.begin(), v.clearTo.end(), clearTo.begin() + (oldFrom - from));
    bool opaque = v.opaque;
    auto make = [&](int a, int b) {
        if (b <= a) return;
        v.grower->Rows(p.px.data(), px.data(), a, b, from);
        std::uint32_t* band = px.data() + size_t(a - from) * size_t(w);
        const size_t n = size_t(b - a) * size_t(w);
        opaque = opaque && Opaque(band, n);
        MakeReady(band, n, rgba);
        for (int y = a; y < b; ++y)
            ClearRun(px.data() + size_t(y - from) * size_t(w), w, &clearFrom[size_t(y - from)],
                     &clearTo[size_t(y - from)]);
    };
    make(from, oldFrom);
    make(oldTo, to);
    v.px = std::move(px);
    v.clearFrom = std::move(clearFrom);
    v.clearTo = std::move(clearTo);
    v.rowFrom = from;
    v.opaque = opaque;
    return true;
}

const SteadyCopies::Copy* SteadyCopies::Finish(Copy v, bool* made) {
    NoteClearRuns(v);
    if (made) *made = true;
    // A big copy at a new shape (the window resized) takes the place of the picture's copies
    // that no longer show: the one at the old size would stay within the budget for good.
    if (size_t(v.shape.w) * size_t(v.shape.h) > size_t(kBandPixels))
        std::erase_if(copies_, [&](const Copy& c) { return c.used + 2 <= v.used; });
    if (copies_.size() >= kMaxCopies) {
        auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                       [](auto& a, auto& b) { return a.used < b.used; });
        copies_.erase(oldest);
        ++churn_;
    }
    const Shape shape = v.shape;
    copies_.push_back(std::move(v));
    std::erase_if(candidates_, [&](auto& k) { return k.shape == shape; });
    return &copies_.back();
}

const SteadyCopies::Copy* SteadyCopies::Find(int w, int h, int turn, std::uint64_t frame) {
    Shape shape{w, h, turn};
    for (auto& v : copies_)
        if (v.shape == shape) {
            v.used = frame;
            return &v;
        }
    return nullptr;
}

bool SteadyCopies::Counted(const Copy& c, std::uint64_t bigSince) {
    return c.used < bigSince || c.px.size() < size_t(kHeldPixels);
}

size_t SteadyCopies::Bytes(std::uint64_t bigSince) const {
    size_t bytes = 0;
    for (auto& c : copies_)
        if (Counted(c, bigSince)) bytes += c.px.size() * 4;
    return bytes;
}

const SteadyCopies::Copy* SteadyCopies::Oldest(std::uint64_t bigSince) const {
    const Copy* oldest = nullptr;
    for (auto& c : copies_)
        if (Counted(c, bigSince) && (!oldest || c.used < oldest->used)) oldest = &c;
    return oldest;
}

void SteadyCopies::DropOldest(std::uint64_t bigSince) {
    if (const Copy* o = Oldest(bigSince)) copies_.erase(copies_.begin() + (o - copies_.data()));
}

size_t SteadyCopies::PendingBytes() const {
    size_t bytes = 0;
    for (const auto& j : pending_)
        bytes += (j->copy.px.capacity() + j->src.capacity()) * sizeof(std::uint32_t);
    return bytes;
}

void SteadyCopies::DropStalled(std::uint64_t frame) {
    std::erase_if(pending_,
                  [&](const std::unique_ptr<Pending>& j) { return j->asked + 2 < frame; });
}

void SteadyCopies::Clear() {
    copies_.clear();
    candidates_.clear();
    pending_.clear();
    originalClear_ = {};
    originalClearKnown_ = false;
}

const SteadyCopies::ClearRows& SteadyCopies::ClearRowsOf(const Picture& p) {
    if (!originalClearKnown_ && p.w > 0 && p.h > 0 && p.px.size() >= size_t(p.w) * size_t(p.h)) {
        ClearRuns(p.px.data(), p.w, p.h, originalClear_.from, originalClear_.to);
        originalClearKnown_ = true;
    }
    return originalClear_;
}

}  // namespace velmora::soft
