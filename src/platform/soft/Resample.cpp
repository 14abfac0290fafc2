#include "platform/soft/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/soft/SoftBlit.h"

namespace velmora::soft {

namespace {
// Frames in a row a size must repeat before the software path keeps a resampled copy, and
// how many copies and would-be copies one picture keeps.
constexpr int kSteadyFrames = 4;
constexpr size_t kMaxCopies = 4;
constexpr size_t kMaxCandidates = 4;
constexpr int kMaxChurn = 6;
}  // namespace

void Resample(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh) {
    struct Tap {
        int i;
        float w;
    };
    auto taps = [](int s, int d) {
        std::vector<std::vector<Tap>> out;
        out.resize(static_cast<size_t>(d));
        float step = float(s) / float(d);
        for (int o = 0; o < d; ++o) {
            float a = o * step, b = a + step;
            if (step < 1) {  // enlarging: a tent between the two nearest texels
                float c = (o + 0.5f) * step - 0.5f;
                int i0 = int(std::floor(c));
                float f = c - float(i0);
                out[size_t(o)].push_back({std::clamp(i0, 0, s - 1), 1 - f});
                out[size_t(o)].push_back({std::clamp(i0 + 1, 0, s - 1), f});
                continue;
            }
            for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < s; ++i) {
                float w = std::min(b, float(i + 1)) - std::max(a, float(i));
                if (w > 1e-5f) out[size_t(o)].push_back({i, w / step});
            }
        }
        return out;
    };
    auto tx = taps(sw, dw), ty = taps(sh, dh);
    std::vector<float> row(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* s = src + size_t(y) * size_t(sw);
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[size_t(x)]) {
                std::uint32_t p = s[t.i];
                float a = float(p >> 24) * t.w;
                acc[0] += float(p & 255) * a;
                acc[1] += float((p >> 8) & 255) * a;
                acc[2] += float((p >> 16) & 255) * a;
                acc[3] += a;
            }
            float* o = &row[(size_t(y) * size_t(dw) + size_t(x)) * 4];
            std::memcpy(o, acc, sizeof acc);
        }
    }
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[size_t(y)]) {
                const float* i = &row[(size_t(t.i) * size_t(dw) + size_t(x)) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += i[k] * t.w;
            }
            std::uint32_t out = 0;
            if (acc[3] > 0.5f) {
                auto ch = [&](float v) {
                    return std::uint32_t(std::clamp(std::lround(v / acc[3]), 0l, 255l));
                };
                std::uint32_t a = std::uint32_t(std::clamp(std::lround(acc[3]), 0l, 255l));
                out = ch(acc[0]) | (ch(acc[1]) << 8) | (ch(acc[2]) << 16) | (a << 24);
            }
            dst[size_t(y) * size_t(dw) + size_t(x)] = out;
        }
    }
}

const SteadyCopies::Copy* SteadyCopies::Get(const Picture& p, int w, int h, int turn,
                                            std::uint64_t frame, bool* made, bool rgba) {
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
    if (c->frames < kSteadyFrames) return nullptr;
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
    v.px.resize(size_t(w) * size_t(h));
    Resample(src, sw, sh, v.px.data(), w, h);
    v.opaque = Opaque(v.px.data(), v.px.size());
    MakeReady(v.px.data(), v.px.size(), rgba);
    if (made) *made = true;
    if (copies_.size() >= kMaxCopies) {
        auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                       [](auto& a, auto& b) { return a.used < b.used; });
        copies_.erase(oldest);
        ++churn_;
    }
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

void SteadyCopies::Clear() {
    copies_.clear();
    candidates_.clear();
}

}  // namespace velmora::soft
