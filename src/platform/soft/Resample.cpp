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
void ClearRuns(const std::uint32_t* px, int w, int h, std::vector<std::int32_t>& runFrom,
               std::vector<std::int32_t>& runTo) {
    runFrom.assign(size_t(h), 0);
    runTo.assign(size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px + size_t(y) * size_t(w);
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
        runFrom[size_t(y)] = bestFrom;
        runTo[size_t(y)] = bestFrom + best;
    }
}

void NoteClearRuns(SteadyCopies::Copy& v) {
    if (v.opaque) {
        v.clearFrom.assign(size_t(v.shape.h), 0);
        v.clearTo.assign(size_t(v.shape.h), 0);
        return;
    }
    ClearRuns(v.px.data(), v.shape.w, v.shape.h, v.clearFrom, v.clearTo);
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

void Resampler::Rows(const std::uint32_t* src, std::uint32_t* dst, int from, int to) {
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
        std::uint32_t* out = dst + size_t(y) * size_t(dw_);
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
                                            BandBudget* bands) {
    Shape shape{w, h, turn};
    for (auto& v : copies_)
        if (v.shape == shape) {
            v.used = frame;
            return &v;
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
        // Untouched until each band is made: the pages come one band at a time, too.
        fresh->copy.px.reserve(size_t(w) * size_t(h));
        fresh->copy.opaque = true;
        fresh->src = turn != 0 ? std::move(turned) : p.px;
        fresh->resampler = std::make_unique<Resampler>(sw, sh, w, h);
        fresh->rgba = rgba;
        fresh->frame = frame - 1;
        job = fresh.get();
        pending_.push_back(std::move(fresh));
    }
    job->asked = frame;
    if (job->frame == frame) return nullptr;  // this frame's band is made
    if (bands) {
        if (bands->frame != frame) bands->frame = frame, bands->left = bands->perFrame;
        if (bands->left == 0) return nullptr;  // another picture's band took this frame
        --bands->left;
    }
    job->frame = frame;
    const int to = std::min(h, job->rows + std::max(1, kBandPixels / w));
    std::vector<std::uint32_t>& px = job->copy.px;
    px.resize(size_t(to) * size_t(w));
    std::uint32_t* band = px.data() + size_t(job->rows) * size_t(w);
    const size_t n = size_t(to - job->rows) * size_t(w);
    job->resampler->Rows(job->src.data(), px.data(), job->rows, to);
    job->copy.opaque = job->copy.opaque && Opaque(band, n);
    MakeReady(band, n, job->rgba);
    job->rows = to;
    if (to < h) return nullptr;
    Copy v = std::move(job->copy);
    v.used = frame;
    std::erase_if(pending_, [&](const std::unique_ptr<Pending>& j) { return j.get() == job; });
    return Finish(std::move(v), made);
}

const SteadyCopies::Copy* SteadyCopies::Finish(Copy v, bool* made) {
    NoteClearRuns(v);
    if (made) *made = true;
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

size_t SteadyCopies::Bytes() const {
    size_t bytes = 0;
    for (auto& c : copies_) bytes += c.px.size() * 4;
    return bytes;
}

const SteadyCopies::Copy* SteadyCopies::Oldest() const {
    const Copy* oldest = nullptr;
    for (auto& c : copies_)
        if (!oldest || c.used < oldest->used) oldest = &c;
    return oldest;
}

void SteadyCopies::DropOldest() {
    if (const Copy* o = Oldest()) copies_.erase(copies_.begin() + (o - copies_.data()));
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
