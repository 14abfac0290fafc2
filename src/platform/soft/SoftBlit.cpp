#include "platform/soft/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::soft {

namespace {

// The overlap of two rectangles, worked out in 64 bits: a text or picture can be asked for at
// any size and place, and x + w must not wrap round into the target.
Rect Meet(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {0, 0, 0, 0};
    const std::int64_t x0 = std::max<std::int64_t>(a.x, b.x), y0 = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t x1 = std::min(std::int64_t(a.x) + a.w, std::int64_t(b.x) + b.w);
    const std::int64_t y1 = std::min(std::int64_t(a.y) + a.h, std::int64_t(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    // Both ends lie inside one of the two rectangles, so they fit an int.
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// A float pixel position as an int, held inside the range any target can use.
int ToPixel(float v) {
    constexpr float kFar = 1 << 28;
    if (!(v > -kFar)) return -(1 << 28);  // also NaN
    if (v > kFar) return 1 << 28;
    return int(v);
}

// x * y / 255, rounded, for one or two 16-bit lanes of products.
inline std::uint32_t Div255Lanes(std::uint32_t v) {
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

#if defined(__SSE2__)
// Div255Lanes for eight 16-bit lanes of byte products (at most 255 * 255 each): (v + 128) *
// 257 >> 16 is (v + 128 + ((v + 128) >> 8)) >> 8 exactly for every such v, in two steps
// instead of four.
inline __m128i Div255x8(__m128i v, __m128i half) {
    return _mm_mulhi_epu16(_mm_add_epi16(v, half), _mm_set1_epi16(257));
}
#endif

// One pixel of the rule: the picture's R,G,B,A texel, tinted and faded, over a 0x00RRGGBB one
// (kSwizzle: R and B trade places), or over one laid out as the texel is (a browser's R, G, B,
// A bytes), the tint then coming with R and B traded instead.
template <bool kSwizzle>
inline std::uint32_t BlendOne(std::uint32_t sp, std::uint32_t dp, Rgba8 t, bool tinted) {
    std::uint32_t a = sp >> 24;
    if (a == 0) return dp;
    if (t.a != 255) a = Div255Lanes(a * t.a);
    if (a == 0) return dp;
    std::uint32_t rb = kSwizzle ? ((sp & 0xFFu) << 16) | ((sp >> 16) & 0xFFu) : sp & 0x00FF00FFu;
    std::uint32_t g = (sp >> 8) & 0xFFu;
    if (tinted)
        rb = Div255Lanes(((rb >> 16) * t.r) << 16 | ((rb & 0xFFu) * t.b)), g = Div255Lanes(g * t.g);
    std::uint32_t na = 255 - a;
    std::uint32_t orb = Div255Lanes(rb * a + (dp & 0x00FF00FFu) * na);
    std::uint32_t og = Div255Lanes(g * a + ((dp >> 8) & 0xFFu) * na);
    return (dp & 0xFF000000u) | orb | (og << 8);
}

// The texel itself, turned into the target's layout (for opaque copies).
inline std::uint32_t Swizzle(std::uint32_t sp) {
    return 0xFF000000u | ((sp & 0xFFu) << 16) | (sp & 0xFF00u) | ((sp >> 16) & 0xFFu);
}

// Blends a row of texels over a row of the target; four at a time where SSE2 is there.
template <bool kSwizzle>
void BlendRow(const std::uint32_t* src, std::uint32_t* dst, int n, Rgba8 tint) {
    bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    // per pixel B, G, R, A after the swizzle below; the alpha lane is not tinted
    const __m128i tintv = _mm_set_epi16(255, short(tint.r), short(tint.g), short(tint.b), 255,
                                        short(tint.r), short(tint.g), short(tint.b));
    const __m128i fade = _mm_set1_epi16(short(tint.a));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    bool faded = tint.a != 255;
    auto div255 = [&](__m128i v) { return Div255x8(v, half); };
    const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), lo = _mm_set1_epi32(0xFF);
    bool plain = !faded && !tinted;
    for (; x + 4 <= n; x += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i alpha = _mm_and_si128(sp, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            if (!kSwizzle) {  // all solid: the texels themselves
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), sp);
                continue;
            }
            // all solid: the texels themselves, R and B swapped
            __m128i r = _mm_slli_epi32(_mm_and_si128(sp, lo), 16);
            __m128i b = _mm_and_si128(_mm_srli_epi32(sp, 16), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                             _mm_or_si128(_mm_and_si128(sp, ga), _mm_or_si128(r, b)));
            continue;
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i out[2];
        for (int part = 0; part < 2; ++part) {
            __m128i s16 =
                part ? _mm_unpackhi_epi8(sp, zero) : _mm_unpacklo_epi8(sp, zero);  // R G B A
            if (kSwizzle)
                s16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 0, 1, 2)),
                                          _MM_SHUFFLE(3, 0, 1, 2));
            __m128i d16 =
                part ? _mm_unpackhi_epi8(dp, zero) : _mm_unpacklo_epi8(dp, zero);  // B G R X
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                            _MM_SHUFFLE(3, 3, 3, 3));
            if (faded) a = div255(_mm_mullo_epi16(a, fade));
            if (tinted) s16 = div255(_mm_mullo_epi16(s16, tintv));
            __m128i na = _mm_sub_epi16(full, a);
            out[part] = div255(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
        }
        __m128i res = _mm_packus_epi16(out[0], out[1]);
        res =
            _mm_or_si128(_mm_andnot_si128(alphaMask, res), _mm_and_si128(dp, alphaMask));  // keep X
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), res);
    }
#endif
    for (; x < n; ++x) dst[x] = BlendOne<kSwizzle>(src[x], dst[x], tint, tinted);
}

// Blends a row of ready (premultiplied, target-order) texels: the texel plus what shows
// through it.
// `under`: where the pixels blended over are read from (dst itself when null).
void BlendRowReady(const std::uint32_t* src, std::uint32_t* dst, int n, Rgba8 tint,
                   const std::uint32_t* under = nullptr) {
    const std::uint32_t* back = under ? under : dst;
    bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // a tint on premultiplied colour: each channel by its tint and the fade, alpha by the fade
    std::uint32_t kr = Div255Lanes(std::uint32_t(tint.r) * tint.a),
                  kg = Div255Lanes(std::uint32_t(tint.g) * tint.a);
    std::uint32_t kb = Div255Lanes(std::uint32_t(tint.b) * tint.a), ka = tint.a;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i k = _mm_set_epi16(short(ka), short(kr), short(kg), short(kb), short(ka),
                                    short(kr), short(kg), short(kb));
    auto div255 = [&](__m128i v) { return Div255x8(v, half); };
    for (; x + 4 <= n; x += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i alpha = _mm_and_si128(sp, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {  // all clear
            if (under)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x)));
            continue;
        }
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), sp);  // all solid
            continue;
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + x));
        __m128i out[2];
        for (int part = 0; part < 2; ++part) {
            __m128i s16 =
                part ? _mm_unpackhi_epi8(sp, zero) : _mm_unpacklo_epi8(sp, zero);  // B G R A
            if (!plain) s16 = div255(_mm_mullo_epi16(s16, k));
            __m128i d16 = part ? _mm_unpackhi_epi8(dp, zero) : _mm_unpacklo_epi8(dp, zero);
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                            _MM_SHUFFLE(3, 3, 3, 3));
            out[part] = _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; x < n; ++x) {
        std::uint32_t sp = src[x];
        if ((sp >> 24) == 0) {
            if (under) dst[x] = under[x];
            continue;
        }
        std::uint32_t rb = sp & 0x00FF00FFu, g = (sp >> 8) & 0xFFu, a = sp >> 24;
        if (!plain)
            rb = Div255Lanes(((rb >> 16) * kr) << 16 | ((rb & 0xFFu) * kb)),
            g = Div255Lanes(g * kg), a = Div255Lanes(a * ka);
        std::uint32_t dp = back[x], na = 255 - a;
        std::uint32_t orb = rb + Div255Lanes((dp & 0x00FF00FFu) * na);
        std::uint32_t og = g + Div255Lanes(((dp >> 8) & 0xFFu) * na);
        dst[x] = 0xFF000000u | orb | (og << 8);
    }
}

void CopyRow(const std::uint32_t* src, std::uint32_t* dst, int n, bool swizzle) {
    if (!swizzle) {
        std::memcpy(dst, src, size_t(n) * 4);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
    const __m128i ga = _mm_set1_epi32(int(0xFF00FF00u)), lo = _mm_set1_epi32(0xFF);
    for (; x + 4 <= n; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i r = _mm_slli_epi32(_mm_and_si128(s, lo), 16);
        __m128i b = _mm_and_si128(_mm_srli_epi32(s, 16), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_or_si128(_mm_and_si128(s, ga), _mm_or_si128(r, b)));
    }
#endif
    for (; x < n; ++x) dst[x] = Swizzle(src[x]);
}

// A target laid out as the bank's texels takes the tint with R and B traded (see BlendOne).
Rgba8 TintFor(const Target& t, Rgba8 c) {
    return t.rgba ? Rgba8{c.b, c.g, c.r, c.a} : c;
}
void BlendRowFor(const Target& t, const std::uint32_t* src, std::uint32_t* dst, int n, Rgba8 tint) {
    if (t.rgba)
        BlendRow<false>(src, dst, n, tint);
    else
        BlendRow<true>(src, dst, n, tint);
}

}  // namespace

void MakeReady(std::uint32_t* px, size_t n, bool rgba) {
    for (size_t i = 0; i < n; ++i) {
        std::uint32_t p = px[i], a = p >> 24;
        std::uint32_t rb = rgba ? p & 0x00FF00FFu : ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        std::uint32_t g = (p >> 8) & 0xFFu;
        if (a != 255) rb = Div255Lanes(rb * a), g = Div255Lanes(g * a);
        px[i] = (a << 24) | rb | (g << 8);
    }
}

bool Opaque(const std::uint32_t* px, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if ((px[i] >> 24) != 255) return false;
    return true;
}

void Blit(const Target& t, const Image& img, Source src, Rect dst, const Rect& clip, Rgba8 tint,
          bool flipX, bool flipY, bool opaque) {
    if (!t || !img.px || img.w <= 0 || img.h <= 0 || tint.a == 0) return;
    // Only texels inside the picture are ever read.
    src = [&] {
        Rect in = Meet({src.x, src.y, src.w, src.h}, {0, 0, img.w, img.h});
        return Source{in.x, in.y, in.w, in.h};
    }();
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    Rect out = Meet(Meet(dst, clip), {0, 0, t.w, t.h});
    if (out.w <= 0 || out.h <= 0) return;
    bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    tint = TintFor(t, tint);
    bool straight = src.w == dst.w && !flipX;
    thread_local std::vector<std::uint32_t> row;
    thread_local std::vector<int> columns;
    if (!straight) {
        columns.resize(size_t(out.w));
        for (int x = 0; x < out.w; ++x) {
            // 64 bits: a position far into a big picture times its width overflows an int
            int u = int((std::int64_t(x) + out.x - dst.x) * src.w / dst.w);
            columns[size_t(x)] = src.x + (flipX ? src.w - 1 - u : u);
        }
        row.resize(size_t(out.w));
    }
    for (int y = 0; y < out.h; ++y) {
        int v = int((std::int64_t(y) + out.y - dst.y) * src.h / dst.h);
        v = src.y + (flipY ? src.h - 1 - v : v);
        const std::uint32_t* s = img.px + size_t(v) * size_t(img.w);
        if (straight) {
            s += src.x + out.x - dst.x;
        } else {
            for (int x = 0; x < out.w; ++x) row[size_t(x)] = s[columns[size_t(x)]];
            s = row.data();
        }
        std::uint32_t* d = t.px + size_t(out.y + y) * size_t(t.pitch) + out.x;
        const std::uint32_t* u =
            t.from ? t.from + size_t(out.y + y) * size_t(t.fromPitch) + out.x : nullptr;
        if (img.ready && !(opaque && plain)) {
            BlendRowReady(s, d, out.w, tint, u);
            continue;
        }
        if (u) std::memcpy(d, u, size_t(out.w) * 4);
        if (img.ready) {
            std::memcpy(d, s, size_t(out.w) * 4);
        } else if (opaque && plain) {
            CopyRow(s, d, out.w, !t.rgba);
        } else {
            BlendRowFor(t, s, d, out.w, tint);
        }
    }
}

void BlitTurned(const Target& t, const Image& img, float cx, float cy, float w, float h,
                float degrees, float fill, const Rect& clip, Rgba8 tint, bool flipX, bool flipY) {
    if (!t || !img.px || w <= 0 || h <= 0 || fill <= 0 || tint.a == 0) return;
    float rad = degrees * 3.14159265f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // The picture's left edge stays put when it is cut: the shown part is centred off-centre.
    float lx0 = -w * 0.5f, lx1 = lx0 + w * fill, ly0 = -h * 0.5f, ly1 = h * 0.5f;
    float xs[4] = {lx0, lx1, lx1, lx0}, ys[4] = {ly0, ly0, ly1, ly1};
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i) {
        // screen y grows downwards, so counter-clockwise on screen is this way round
        float px = cx + xs[i] * c + ys[i] * s, py = cy - xs[i] * s + ys[i] * c;
        minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
        maxY = std::max(maxY, py);
    }
    const int left = ToPixel(std::floor(minX)), top = ToPixel(std::floor(minY));
    Rect box{left, top, ToPixel(std::ceil(maxX)) - left + 1, ToPixel(std::ceil(maxY)) - top + 1};
    Rect out = Meet(Meet(box, clip), {0, 0, t.w, t.h});
    if (out.w <= 0 || out.h <= 0) return;
    thread_local std::vector<std::uint32_t> row;
    row.resize(size_t(out.w));
    float su = float(img.w) / w, sv = float(img.h) / h;
    for (int y = 0; y < out.h; ++y) {
        float py = float(out.y + y) + 0.5f - cy;
        float px0 = float(out.x) + 0.5f - cx;
        // back into the picture's own frame: lx and ly step by (c, s) along the row
        float lxa = px0 * c - py * s, lya = px0 * s + py * c;
        // the columns where the point is inside the picture, from both pairs of edges
        double from = 0, to = out.w;
        auto keep = [&](float start, float step, float lo, float hi) {
            if (std::fabs(step) < 1e-7f) {
                if (start < lo || start >= hi) to = from;  // never inside on this row
                return;
            }
            double a = (lo - start) / step, b = (hi - start) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, std::ceil(a - 1e-6)), to = std::min(to, std::ceil(b - 1e-6));
        };
        keep(lxa, c, lx0, lx1);
        keep(lya, s, ly0, ly1);
        int x0 = int(std::max(0.0, from)), x1 = int(std::min(double(out.w), to));
        if (x1 <= x0) continue;
        int x = x0;
#if defined(__SSE2__)
        // Four texels at a time, by the very same float steps as the loop below.
        {
            const __m128 vc = _mm_set1_ps(c), vs = _mm_set1_ps(s), vlxa = _mm_set1_ps(lxa),
                         vlya = _mm_set1_ps(lya), vlx0 = _mm_set1_ps(lx0), vly0 = _mm_set1_ps(ly0),
                         vsu = _mm_set1_ps(su), vsv = _mm_set1_ps(sv);
            const __m128i zero = _mm_setzero_si128(), lastU = _mm_set1_epi32(img.w - 1),
                          lastV = _mm_set1_epi32(img.h - 1);
            auto clamp = [&](__m128i v, __m128i last) {
                v = _mm_andnot_si128(_mm_cmpgt_epi32(zero, v), v);  // below 0: 0
                const __m128i over = _mm_cmpgt_epi32(v, last);
                return _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, v));
            };
            alignas(16) std::int32_t us[4], vs4[4];
            for (; x + 4 <= x1; x += 4) {
                const __m128 at = _mm_cvtepi32_ps(_mm_set_epi32(x + 3, x + 2, x + 1, x));
                const __m128 lx = _mm_add_ps(vlxa, _mm_mul_ps(at, vc));
                const __m128 ly = _mm_add_ps(vlya, _mm_mul_ps(at, vs));
                __m128i u = clamp(_mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(lx, vlx0), vsu)), lastU);
                __m128i v = clamp(_mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(ly, vly0), vsv)), lastV);
                if (flipX) u = _mm_sub_epi32(lastU, u);
                if (flipY) v = _mm_sub_epi32(lastV, v);
                _mm_store_si128(reinterpret_cast<__m128i*>(us), u);
                _mm_store_si128(reinterpret_cast<__m128i*>(vs4), v);
                for (int k = 0; k < 4; ++k)
                    row[size_t(x - x0 + k)] =
                        img.px[size_t(vs4[k]) * size_t(img.w) + size_t(us[k])];
            }
        }
#endif
        for (; x < x1; ++x) {
            float lx = lxa + float(x) * c, ly = lya + float(x) * s;
            int u = std::clamp(int((lx - lx0) * su), 0, img.w - 1),
                v = std::clamp(int((ly - ly0) * sv), 0, img.h - 1);
            if (flipX) u = img.w - 1 - u;
            if (flipY) v = img.h - 1 - v;
            row[size_t(x - x0)] = img.px[size_t(v) * size_t(img.w) + size_t(u)];
        }
        BlendRowFor(t, row.data(), t.px + size_t(out.y + y) * size_t(t.pitch) + out.x + x0, x1 - x0,
                    TintFor(t, tint));
    }
}

void Fill(const Target& t, Rect r, const Rect& clip, Rgba8 c) {
    if (!t || c.a == 0) return;
    Rect out = Meet(Meet(r, clip), {0, 0, t.w, t.h});
    if (out.w <= 0 || out.h <= 0) return;
    if (c.a == 255) {
        const Rgba8 k = TintFor(t, c);  // the word's bytes in the target's order
        std::uint32_t v =
            0xFF000000u | (std::uint32_t(k.r) << 16) | (std::uint32_t(k.g) << 8) | k.b;
        for (int y = 0; y < out.h; ++y)
            std::fill_n(t.px + size_t(out.y + y) * size_t(t.pitch) + out.x, out.w, v);
        return;
    }
    thread_local std::vector<std::uint32_t> row;
    row.assign(size_t(out.w), std::uint32_t(c.r) | (std::uint32_t(c.g) << 8) |
                                  (std::uint32_t(c.b) << 16) | (std::uint32_t(c.a) << 24));
    for (int y = 0; y < out.h; ++y)
        BlendRowFor(t, row.data(), t.px + size_t(out.y + y) * size_t(t.pitch) + out.x, out.w,
                    {255, 255, 255, 255});
}

void Copy(const Target& to, const Target& from, Rect r) {
    Rect out = Meet(Meet(r, {0, 0, to.w, to.h}), {0, 0, from.w, from.h});
    for (int y = 0; y < out.h; ++y)
        std::memcpy(to.px + size_t(out.y + y) * size_t(to.pitch) + out.x,
                    from.px + size_t(out.y + y) * size_t(from.pitch) + out.x, size_t(out.w) * 4);
}

}  // namespace velmora::soft
