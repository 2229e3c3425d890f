#include "engine/gfx/turned_copy.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

#if defined(__SSE2__)
// The four texels around a sample, weighed by its place between them (tu, tv: 0..255 of the
// way to the right and down), each channel in a 16-bit lane: eight lanes, two texels, at once.
inline std::uint32_t sample(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int tu, int tv) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))), zero);
    __m128i low = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_cvtsi32_si128(static_cast<int>(d))), zero);
    // Down: top + (low - top) * tv / 256, left and right texels side by side.
    __m128i col = _mm_add_epi16(_mm_slli_epi16(top, 8), _mm_mullo_epi16(_mm_sub_epi16(low, top), _mm_set1_epi16(static_cast<short>(tv))));
    col = _mm_srli_epi16(col, 8);
    // Across: left + (right - left) * tu / 256.
    __m128i right = _mm_srli_si128(col, 8);
    __m128i out = _mm_add_epi16(_mm_slli_epi16(col, 8), _mm_mullo_epi16(_mm_sub_epi16(right, col), _mm_set1_epi16(static_cast<short>(tu))));
    out = _mm_srli_epi16(out, 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

// A premultiplied colour over a target pixel.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    const __m128i zero = _mm_setzero_si128();
    __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    dst = _mm_srli_epi16(_mm_mullo_epi16(dst, _mm_set1_epi16(static_cast<short>(256 - a))), 8);
    return s + static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(dst, dst)));
}
#else
// a + (b - a) * t / 256, on the two pairs of channels at once.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
    std::uint32_t rb = (((a & 0xFF00FFu) * (256 - t) + (b & 0xFF00FFu) * t) >> 8) & 0xFF00FFu;
    std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * (256 - t) + ((b >> 8) & 0xFF00FFu) * t) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t sample(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, int tu, int tv) {
    return lerp(lerp(a, b, static_cast<std::uint32_t>(tu)), lerp(c, d, static_cast<std::uint32_t>(tu)), static_cast<std::uint32_t>(tv));
}

inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    std::uint32_t k = 256 - a;
    std::uint32_t rb = (((d & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
    std::uint32_t ag = (((d >> 8) & 0xFF00FFu) * k) & 0xFF00FF00u;
    return s + (rb | ag);
}
#endif

// The interval of x (real) where lo < a + b * x < hi, intersected with [from, to].
void narrow(double a, double b, double lo, double hi, double& from, double& to) {
    if (std::fabs(b) < 1e-12) {
        if (a <= lo || a >= hi) to = from - 1;
        return;
    }
    double x0 = (lo - a) / b, x1 = (hi - a) / b;
    if (x0 > x1) std::swap(x0, x1);
    from = std::max(from, x0);
    to = std::min(to, x1);
}

}  // namespace

long long turned_copy(const PixelsView& pic, TargetPixels target, PixelRect clip, Rect box, float degrees) {
    clip = clip.intersected({0, 0, target.width, target.height});
    if (clip.empty() || pic.width <= 0 || pic.height <= 0 || box.w <= 0 || box.h <= 0 || !pic.data || !target.data)
        return 0;
    // A target point p comes from the box's point c + R^T (p - c), R the clockwise turn; in the
    // picture that is (q - corner) * picture size / box size, sampled at pixel centres.
    const double t = deg_to_rad(degrees), cs = std::cos(t), sn = std::sin(t);
    const double cx = box.x + box.w / 2.0, cy = box.y + box.h / 2.0;
    const double sx = pic.width / static_cast<double>(box.w), sy = pic.height / static_cast<double>(box.h);
    // u(x, y) = u0 + ux x + uy y, v likewise (x, y: the target pixel's centre).
    const double ux = cs * sx, uy = sn * sx, vx = -sn * sy, vy = cs * sy;
    const double u0 = (-cs * cx - sn * cy + cx - box.x) * sx - 0.5, v0 = (sn * cx - cs * cy + cy - box.y) * sy - 0.5;
    const int w = pic.width, h = pic.height;
    auto texel = [&](int x, int y) -> std::uint32_t {
        return x >= 0 && y >= 0 && x < w && y < h ? pic.data[static_cast<std::size_t>(y) * pic.stride + x] : 0;
    };
    constexpr double kOne = 65536;
    // The target is walked in tiles: a row of the target runs across the picture's rows when it
    // is turned, and a small tile keeps the part of the picture it reads in the cache.
    constexpr int kTile = 32;
    struct Span {
        int x0 = 0, x1 = -1;        // the pixels of the row whose sample touches the picture
        std::int64_t fu = 0, fv = 0;  // the sample at x0, 16.16 fixed point
    };
    Span spans[kTile];
    const auto du = static_cast<std::int64_t>(std::llround(ux * kOne)), dv = static_cast<std::int64_t>(std::llround(vx * kOne));
    long long changed = 0;
    for (int ty = clip.y; ty < clip.y + clip.h; ty += kTile) {
        const int rows = std::min(kTile, clip.y + clip.h - ty);
        int left = clip.x + clip.w, right = clip.x - 1;
        for (int r = 0; r < rows; ++r) {
            const double py = ty + r + 0.5;
            const double ua = u0 + uy * py + ux * 0.5, va = v0 + vy * py + vx * 0.5;  // at x = 0
            // The pixels whose sample touches the picture: -1 < u < w and -1 < v < h.
            double from = clip.x, to = clip.x + clip.w - 1;
            narrow(ua, ux, -1, w, from, to);
            narrow(va, vx, -1, h, from, to);
            Span& sp = spans[r];
            sp.x0 = std::max(static_cast<int>(std::ceil(from)), clip.x);
            sp.x1 = std::min(static_cast<int>(std::floor(to)), clip.x + clip.w - 1);
            // Rounded so that a quarter turn lands on whole texels.
            sp.fu = static_cast<std::int64_t>(std::llround((ua + ux * sp.x0) * kOne));
            sp.fv = static_cast<std::int64_t>(std::llround((va + vx * sp.x0) * kOne));
            if (sp.x1 >= sp.x0) left = std::min(left, sp.x0), right = std::max(right, sp.x1);
        }
        for (int tx = left; tx <= right; tx += kTile) {
            for (int r = 0; r < rows; ++r) {
                const Span& sp = spans[r];
                const int x0 = std::max(sp.x0, tx), x1 = std::min(sp.x1, tx + kTile - 1);
                if (x1 < x0) continue;
                std::uint32_t* row = target.data + static_cast<std::size_t>(ty + r) * target.stride;
                std::int64_t fu = sp.fu + (x0 - sp.x0) * du, fv = sp.fv + (x0 - sp.x0) * dv;
                for (int x = x0; x <= x1; ++x, fu += du, fv += dv) {
                    int iu = static_cast<int>(fu >> 16), iv = static_cast<int>(fv >> 16);
                    std::uint32_t a, b, c, d;
                    if (iu >= 0 && iv >= 0 && iu + 1 < w && iv + 1 < h) {
                        const std::uint32_t* p = pic.data + static_cast<std::size_t>(iv) * pic.stride + iu;
                        a = p[0], b = p[1], c = p[pic.stride], d = p[pic.stride + 1];
                    } else {
                        a = texel(iu, iv), b = texel(iu + 1, iv), c = texel(iu, iv + 1), d = texel(iu + 1, iv + 1);
                    }
                    if ((a | b | c | d) == 0) continue;  // nothing of the picture here
                    std::uint32_t s = sample(a, b, c, d, static_cast<int>((fu >> 8) & 0xFF), static_cast<int>((fv >> 8) & 0xFF));
                    if (s == 0) continue;
                    row[x] = over(s, row[x]);
                    ++changed;
                }
            }
        }
    }
    return changed;
}

long long plain_copy(const PixelsView& pic, TargetPixels target, PixelRect clip, int x, int y) {
    clip = clip.intersected({0, 0, target.width, target.height}).intersected({x, y, pic.width, pic.height});
    if (clip.empty() || !pic.data || !target.data) return 0;
    for (int ty = clip.y; ty < clip.y + clip.h; ++ty) {
        const std::uint32_t* src = pic.data + static_cast<std::size_t>(ty - y) * pic.stride + (clip.x - x);
        std::uint32_t* dst = target.data + static_cast<std::size_t>(ty) * target.stride + clip.x;
        int n = clip.w, i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i a4 = _mm_and_si128(s4, alpha);
            int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a4, alpha));
            if (opaque == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s4);
                continue;
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a4, zero)) == 0xFFFF) continue;  // clear
            // d = s + d * (256 - a) / 256, two pixels a register, each channel in 16 bits (each
            // pixel's alpha spread over its four lanes).
            __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            __m128i lo_a = _mm_shufflelo_epi16(_mm_shufflehi_epi16(_mm_unpacklo_epi8(s4, zero), 0xFF), 0xFF);
            __m128i hi_a = _mm_shufflelo_epi16(_mm_shufflehi_epi16(_mm_unpackhi_epi8(s4, zero), 0xFF), 0xFF);
            __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d4, zero), _mm_sub_epi16(_mm_set1_epi16(256), lo_a)), 8);
            __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d4, zero), _mm_sub_epi16(_mm_set1_epi16(256), hi_a)), 8);
            __m128i kept = _mm_packus_epi16(lo, hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(kept, s4));
        }
#endif
        for (; i < n; ++i) {
            std::uint32_t s = src[i];
            if (s >> 24 == 0) continue;
            dst[i] = over(s, dst[i]);
        }
    }
    return clip.area();
}

}  // namespace engine
