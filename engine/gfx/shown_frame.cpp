#include "engine/gfx/shown_frame.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {
// Past this share of the target, the whole target is painted: cheaper than clipping.
constexpr double kWholeShare = 0.6;

bool same_viewport(const Viewport& a, const Viewport& b) {
    return a.x == b.x && a.y == b.y && a.scale == b.scale && a.logical.x == b.logical.x && a.logical.y == b.logical.y &&
           a.pixel_width == b.pixel_width && a.pixel_height == b.pixel_height;
}

// Looks are compared as the painter would show them: places and sizes to a sixteenth of a pixel,
// colours to their 8-bit channels, font sizes to whole pixels, a radial fill to a pixel and a half
// along its edge. A value that creeps towards its target (an easing that never quite arrives) so stops
// drawing; one that keeps moving is drawn once it has moved far enough from what was shown.
constexpr float kSubpixel = 1.0f / 16;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }
int channel(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
bool same_color(Color a, Color b) {
    return channel(a.r) == channel(b.r) && channel(a.g) == channel(b.g) && channel(a.b) == channel(b.b) &&
           channel(a.a) == channel(b.a);
}

bool same_look(const DrawItem& a, const DrawItem& b) {
    if (a.op != b.op || a.flip_x != b.flip_x || a.flip_y != b.flip_y || a.fill != b.fill || a.align != b.align ||
        a.bold != b.bold || a.ellipsis != b.ellipsis || a.caret != b.caret || a.group_key != b.group_key ||
        a.select_from != b.select_from || a.select_to != b.select_to || a.compose_from != b.compose_from ||
        a.compose_to != b.compose_to ||
        !same_color(a.color, b.color) ||
        std::lround(a.font_px) != std::lround(b.font_px) || std::lround(a.min_font_px) != std::lround(b.min_font_px))
        return false;
    if (!near(a.dst.x, b.dst.x, kSubpixel) || !near(a.dst.y, b.dst.y, kSubpixel) || !near(a.dst.w, b.dst.w, kSubpixel) ||
        !near(a.dst.h, b.dst.h, kSubpixel))
        return false;
    // A turn moves the corners by the angle times the half diagonal.
    float reach = std::max(1.0f, std::hypot(b.dst.w, b.dst.h) / 2);
    if (!near(deg_to_rad(a.angle), deg_to_rad(b.angle), kSubpixel / reach)) return false;
    switch (b.fill) {
        case FillMethod::None: return true;
        case FillMethod::Horizontal: return near(a.fill_amount, b.fill_amount, kSubpixel / std::max(1.0f, b.dst.w));
        // A turn timer's ring drains a little every frame: it is drawn again once its end has moved
        // a pixel and a half along the edge (about 20 times a second), which still looks smooth.
        case FillMethod::Radial360: return near(a.fill_amount, b.fill_amount, 1.5f / std::max(1.0f, 2 * (b.dst.w + b.dst.h)));
    }
    return true;
}
}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool PixelRect::contains(const PixelRect& o) const {
    return !empty() && !o.empty() && o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

PixelRect bounds_of(const DrawItem& item, const Viewport& vp) {
    if (item.op != DrawOp::Picture && item.op != DrawOp::Solid && item.op != DrawOp::Text && item.op != DrawOp::Group)
        return target_of(vp);
    const Rect& r = item.dst;
    float half_w = r.w / 2, half_h = r.h / 2;
    if (item.angle != 0) {
        // The box of the turned rectangle.
        float t = deg_to_rad(item.angle), c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
        float w = half_w * c + half_h * s, h = half_w * s + half_h * c;
        half_w = w;
        half_h = h;
    }
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    auto low = [](float v) { return static_cast<int>(std::floor(v)) - 1; };
    auto high = [](float v) { return static_cast<int>(std::ceil(v)) + 1; };
    int x0 = low(cx - half_w), y0 = low(cy - half_h), x1 = high(cx + half_w), y1 = high(cy + half_h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.intersected(target_of(vp));
}

bool ShownFrame::same(const Item& shown, const DrawItem& now) const {
    if (!same_look(shown.look, now)) return false;
    if (shown.has_text != (now.text != nullptr)) return false;
    if (!now.text) return true;
    return std::string_view(m_texts).substr(shown.text_at, shown.text_size) == *now.text;
}

PixelRect ShownFrame::damage(const DrawList& list, const Viewport& vp) const {
    const PixelRect whole = target_of(vp);
    if (!m_known || !same_viewport(vp, m_viewport) || !(list.background == m_background) ||
        list.items.size() != m_items.size())
        return whole;
    PixelRect out;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const DrawItem& now = list.items[i];
        if (same(m_items[i], now)) continue;
        out = out.united(bounds_of(m_items[i].look, vp)).united(bounds_of(now, vp));
        if (out == whole) return whole;
    }
    if (static_cast<double>(out.area()) > kWholeShare * static_cast<double>(whole.area())) return whole;
    return out;
}

void ShownFrame::remember(const DrawList& list, const Viewport& vp, PixelRect painted) {
    const bool whole = !m_known || list.items.size() != m_items.size() || painted.contains(target_of(vp));
    m_known = true;
    m_viewport = vp;
    m_background = list.background;
    m_items.resize(list.items.size());
    // An item that changed too little to draw, outside what was painted, is still shown as it was:
    // it keeps its old look, so that small changes add up until they show.
    m_kept.clear();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const Item& shown = m_items[i];
        bool keep = !whole && same(shown, list.items[i]) && bounds_of(shown.look, vp).intersected(painted).empty();
        m_kept.push_back(keep ? shown.look : list.items[i]);
        m_kept.back().text = keep ? nullptr : list.items[i].text;
    }
    // Texts of kept items are equal to the current ones, so every text is taken from the list.
    m_texts.clear();
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& now = list.items[i];
        Item& kept = m_items[i];
        kept.look = m_kept[i];
        kept.look.text = nullptr;
        kept.has_text = now.text != nullptr;
        kept.text_at = static_cast<std::uint32_t>(m_texts.size());
        kept.text_size = now.text ? static_cast<std::uint32_t>(now.text->size()) : 0;
        if (now.text) m_texts.append(*now.text);
    }
}

}  // namespace engine
