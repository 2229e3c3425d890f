#include "engine/runtime/scene_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"

namespace engine {

// [SECTION] helpers
namespace {

// Tints of a control's graphic, as an editor's default colour block has them.
constexpr float kPressedShade = 0.78f;
constexpr float kDisabledShade = 0.78f, kDisabledAlpha = 0.5f;
constexpr float kPressedScale = 0.95f;

Color times(Color c, float shade, float alpha = 1) { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }

template <class C>
C* enabled_component(const GameObject& o) {
    C* c = o.get<C>();
    return c && c->enabled() ? c : nullptr;
}

// The pixel rectangle (before rotation) of a logical rectangle under a placement.
Rect placed(const Viewport& vp, const SceneDrawer::Placement& place, Rect r) {
    Vec2 c = vp.to_pixels(place.apply(r.center()));
    float w = r.w * place.k * vp.scale, h = r.h * place.k * vp.scale;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// A square of the rectangle's smaller side, centred in it.
Rect fit_square(Rect r) {
    float s = std::min(r.w, r.h);
    return {r.x + (r.w - s) / 2, r.y + (r.h - s) / 2, s, s};
}
}  // namespace

SceneDrawer::Placement SceneDrawer::Placement::then(float turn, float scale, Vec2 centre) const {
    float r = deg_to_rad(turn);
    float c = std::cos(r), s = std::sin(r);
    Vec2 turned{scale * (c * centre.x - s * centre.y), scale * (s * centre.x + c * centre.y)};
    Placement out;
    out.k = k * scale;
    out.degrees = degrees + turn;
    float total = deg_to_rad(out.degrees);
    out.cos = std::cos(total);
    out.sin = std::sin(total);
    out.shift = apply(centre - turned);
    return out;
}

// [SECTION] frame
void SceneDrawer::build(Engine& engine, const Viewport& vp, DrawList& out) {
    out.clear();
    m_text_input = false;
    m_changes_at = std::numeric_limits<double>::infinity();
    m_world.clear();
    m_labels.clear();
    m_canvases.clear();
    Camera* camera = engine.main_camera();
    out.background = camera ? camera->background() : Color{0.1f, 0.1f, 0.12f, 1};
    if (vp.scale <= 0) return;

    engine.scenes().visit_active([this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Behaviour* b = c.get();
            if (auto* sr = dynamic_cast<SpriteRenderer*>(b)) {
                m_world.push_back({sr->sorting_order, static_cast<int>(m_world.size()), b});
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(b)) {
                // One on a canvas element is drawn with its canvas.
                if (!ps->particles().empty() && !o.get<RectTransform>())
                    m_world.push_back({ps->sorting_order, static_cast<int>(m_world.size()), b});
            } else if (auto* text = dynamic_cast<Text*>(b)) {
                if (!o.get<RectTransform>()) m_labels.push_back(text);
            } else if (auto* canvas = dynamic_cast<Canvas*>(b)) {
                m_canvases.push_back({canvas->sort_order(), static_cast<int>(m_canvases.size()), canvas});
            }
        }
    });

    if (camera) build_world(engine, vp, out);
    std::sort(m_canvases.begin(), m_canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const CanvasEntry& entry : m_canvases) build_canvas(engine, vp, entry.canvas->object(), out);
    build_focus(engine, vp, out);
    build_toast(engine, vp, out);
}

// [SECTION] world
void SceneDrawer::build_world(Engine& engine, const Viewport& vp, DrawList& out) {
    const Camera& camera = *engine.main_camera();
    const Vec2 screen = vp.logical;
    const float units = camera.pixels_per_unit(screen) * vp.scale;  // pixels per world unit
    std::sort(m_world.begin(), m_world.end(), [](const WorldEntry& a, const WorldEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });

    for (const WorldEntry& entry : m_world) {
        const Transform& t = entry.component->transform();
        Vec3 scale = t.lossy_scale();
        if (auto* sr = dynamic_cast<SpriteRenderer*>(entry.component)) {
            if (sr->sprite.empty() || sr->color.a <= 0) continue;
            Vec2 centre = vp.to_pixels(camera.world_to_screen(t.position(), screen));
            float w = sr->size.x * std::fabs(scale.x) * units, h = sr->size.y * std::fabs(scale.y) * units;
            DrawItem& item = out.add(DrawOp::Picture);
            item.text = &sr->sprite.name;
            item.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
            item.angle = camera.turn() - t.rotation();
            item.flip_x = scale.x < 0;
            item.flip_y = scale.y < 0;
            item.color = sr->color;
            continue;
        }
        auto* ps = static_cast<ParticleSystem*>(entry.component);
        const std::string& particle = engine.default_art().particle;
        if (particle.empty()) continue;
        Vec3 origin = t.position();
        // Particles move in their object's turn, so an effect turned as the camera is falls down
        // the screen.
        const float turn = deg_to_rad(t.rotation()), c = std::cos(turn), s = std::sin(turn);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            float life = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
            if (life <= 0) continue;
            Vec2 at{origin.x + p.position.x * c - p.position.y * s, origin.y + p.position.x * s + p.position.y * c};
            Vec2 centre = vp.to_pixels(camera.world_to_screen({at.x, at.y, 0}, screen));
            float d = p.size * std::fabs(scale.x) * units * (0.5f + 0.5f * life);
            DrawItem& item = out.add(DrawOp::Picture);
            item.text = &particle;
            item.dst = {centre.x - d / 2, centre.y - d / 2, d, d};
            item.color = ps->colours.empty() ? ps->tint : p.color;
            item.color.a *= life;
        }
    }

    // World labels: font_size is in logical screen units, scaled by the object's scale.
    for (Text* text : m_labels) {
        if (text->text.empty()) continue;
        const Transform& t = text->transform();
        Vec2 centre = vp.to_pixels(camera.world_to_screen(t.position(), screen));
        DrawItem& item = out.add(DrawOp::Label);
        item.text = &text->text;
        item.dst = {centre.x, centre.y, 0, 0};
        item.angle = camera.turn() - t.rotation();
        item.color = text->color;
        item.font_px = text->font_size * std::fabs(t.lossy_scale().x) * vp.scale;
        item.bold = text->bold;
    }
}

// [SECTION] canvases
namespace {
// A key of what a group's items show: equal keys, the same picture (FNV-1a over their fields and
// texts, exact: any change paints the group again).
struct KeyMaker {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void item(const DrawItem& d) {
        value(d.op);
        value(d.dst.x), value(d.dst.y), value(d.dst.w), value(d.dst.h), value(d.angle);
        value(d.flip_x), value(d.flip_y), value(d.color.r), value(d.color.g), value(d.color.b), value(d.color.a);
        value(d.fill), value(d.fill_amount), value(d.font_px), value(d.align), value(d.bold), value(d.ellipsis);
        value(d.min_font_px), value(d.caret);
        std::size_t n = d.text ? d.text->size() : ~std::size_t{0};
        value(n);
        if (d.text) bytes(d.text->data(), d.text->size());
    }
};
}  // namespace

void SceneDrawer::build_canvas(Engine& engine, const Viewport& vp, GameObject& root, DrawList& out) {
    // Elements carry their own turn and a pressed button's shrink down to their children.
    auto visit = [&](auto& self, GameObject& o, Placement place, bool is_root, DrawList& into, bool in_group) -> void {
        if (!o.active_self()) return;
        if (!is_root && o.get<Canvas>()) return;  // a nested canvas is drawn in its own turn
        if (auto* rt = o.get<RectTransform>()) {
            float turn = -o.transform().local_rotation();
            float shrink = 1;
            if (Button* b = enabled_component<Button>(o); b && b->interactable && engine.clock().real_time() < b->pressed_until) {
                shrink = kPressedScale;
                m_changes_at = std::min(m_changes_at, b->pressed_until);
            }
            if (turn != 0 || shrink != 1) {
                Rect r = rt->screen_rect();
                const float px = rt->mirrored() ? 1 - rt->pivot().x : rt->pivot().x;
                Vec2 pivot{r.x + px * r.w, r.y + (1 - rt->pivot().y) * r.h};
                place = place.then(turn, 1, pivot).then(0, shrink, r.center());
            }
            if (!in_group && m_groups == Groups::AsOnePicture && enabled_component<PictureGroup>(o)) {
                // The element and all under it as they look unturned, placed in the picture's
                // own pixels; one item shows that picture turned as the element is.
                Rect r = rt->screen_rect();
                Placement upright = place;
                upright.degrees = 0;
                upright.cos = 1;
                upright.sin = 0;
                upright.shift = place.apply(r.center()) - r.center() * place.k;
                const Rect box = placed(vp, upright, r);
                m_group.clear();
                build_element(engine, vp, o, upright, m_group);
                for (std::size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i), upright, false, m_group, true);
                KeyMaker key;
                key.value(box.w), key.value(box.h);
                for (DrawItem& item : m_group.items) {
                    item.dst.x -= box.x;
                    item.dst.y -= box.y;
                    key.item(item);
                }
                DrawItem& item = into.add(DrawOp::Group);
                item.dst = box;
                item.angle = place.degrees;
                item.group_first = static_cast<std::uint32_t>(into.group_items.size());
                item.group_count = static_cast<std::uint32_t>(m_group.items.size());
                item.group_key = key.h;
                into.group_items.insert(into.group_items.end(), m_group.items.begin(), m_group.items.end());
                return;
            }
            build_element(engine, vp, o, place, into);
        }
        for (std::size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i), place, false, into, in_group);
    };
    visit(visit, root, Placement{}, true, out, false);
}

void SceneDrawer::build_element(Engine& engine, const Viewport& vp, GameObject& o, const Placement& place, DrawList& out) {
    auto& rt = *o.get<RectTransform>();
    const Rect r = rt.screen_rect();
    const Rect box = placed(vp, place, r);
    const float units = rt.canvas_scale() * place.k * vp.scale;  // pixels per unit of the element

    Button* button = enabled_component<Button>(o);
    Image* image = enabled_component<Image>(o);
    if (image) {
        Color color = image->color;
        if (button && !button->interactable)
            color = times(color, kDisabledShade, kDisabledAlpha);
        else if (button && engine.clock().real_time() < button->pressed_until)
            color = times(color, kPressedShade);
        if (color.a > 0) {
            DrawItem& item = out.add(image->sprite.empty() ? DrawOp::Solid : DrawOp::Picture);
            item.text = &image->sprite.name;
            item.dst = image->preserve_aspect ? fit_square(box) : box;
            item.angle = place.degrees;
            item.color = color;
            item.fill = image->fill_method;
            item.fill_amount = std::clamp(image->fill_amount, 0.0f, 1.0f);
            // A bar fills from the side a reader starts at.
            item.flip_x = (image->turns_when_mirrored || image->fill_method == FillMethod::Horizontal) && rt.mirrored();
        }
    }

    if (Text* text = enabled_component<Text>(o); text && !text->text.empty() && text->color.a > 0) {
        DrawItem& item = out.add(DrawOp::Text);
        item.text = &text->text;
        item.dst = box;
        item.angle = place.degrees;
        item.color = text->color;
        item.font_px = text->font_size * units;
        item.align = text->align;
        if (item.align != TextAlign::Center && rt.mirrored())
            item.align = item.align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
        item.bold = text->bold;
        item.ellipsis = text->ellipsis;
        item.min_font_px = text->min_font_size * units;
    }

    if (auto* ps = enabled_component<ParticleSystem>(o)) {
        // Confetti: small rectangles that turn and flutter (their height swings with their turn).
        const float k = rt.canvas_scale();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            float life = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
            if (life <= 0) continue;
            float turn = p.spin * p.age;
            Vec2 centre = vp.to_pixels(place.apply({r.center().x + p.position.x * k, r.center().y - p.position.y * k}));
            float w = p.size * units, h = w * (0.3f + 0.35f * std::fabs(std::cos(deg_to_rad(turn * 0.7f))));
            DrawItem& item = out.add(DrawOp::Solid);
            item.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
            item.angle = place.degrees + turn;
            item.color = p.color;
            item.color.a *= std::min(1.0f, life * 4);
        }
    }

    if (Slider* slider = enabled_component<Slider>(o)) {
        float fade = slider->interactable ? 1 : kDisabledAlpha;
        Slider::Track track = slider->track(r);
        const bool rtl = slider->right_to_left();
        float t = rtl ? 1 - slider->normalized_value() : slider->normalized_value();
        float handle_x = track.start + t * track.length;
        Rect bar{r.x, r.y + r.h * 0.325f, r.w, r.h * 0.35f};
        Rect filled = rtl ? Rect{handle_x, bar.y, r.x + r.w - handle_x, bar.h} : Rect{r.x, bar.y, handle_x - r.x, bar.h};
        Rect knob{handle_x - r.h / 2, r.y, r.h, r.h};
        auto add = [&](const Sprite& sprite, Rect logical, Color color) {
            if (sprite.empty() || logical.w <= 0) return;
            DrawItem& item = out.add(DrawOp::Picture);
            item.text = &sprite.name;
            item.dst = placed(vp, place, logical);
            item.angle = place.degrees;
            item.color = times(color, 1, fade);
        };
        add(slider->track_sprite, bar, slider->track_color);
        add(slider->fill_sprite, filled, slider->fill_color);
        add(slider->handle_sprite, knob, slider->handle_color);
    }

    if (Scrollbar* bar = enabled_component<Scrollbar>(o)) {
        auto add = [&](const Sprite& sprite, Rect logical, Color color) {
            if (sprite.empty()) return;
            DrawItem& item = out.add(DrawOp::Picture);
            item.text = &sprite.name;
            item.dst = placed(vp, place, logical);
            item.angle = place.degrees;
            item.color = color;
        };
        add(bar->track_sprite, r, bar->track_color);
        add(bar->handle_sprite, bar->handle_rect(r), bar->handle_color);
    }

    if (InputField* field = enabled_component<InputField>(o)) {
        if (!image && !engine.default_art().input_box.empty()) {
            DrawItem& item = out.add(DrawOp::Picture);
            item.text = &engine.default_art().input_box;
            item.dst = box;
            item.angle = place.degrees;
        }
        const std::string& value = field->shown_text();
        bool show_placeholder = value.empty();
        const std::string& shown = show_placeholder ? field->placeholder : value;
        float font = field->font_size > 0 ? field->font_size * units : r.h * 0.5f * place.k * vp.scale;
        float pad = std::min(box.h * 0.25f, font * 0.5f);
        DrawItem& item = out.add(DrawOp::EditText);
        item.text = &shown;
        item.dst = {box.x + pad, box.y, std::max(0.0f, box.w - 2 * pad), box.h};
        item.angle = place.degrees;
        item.color = show_placeholder ? field->placeholder_color : field->text_color;
        item.font_px = font;
        item.min_font_px = field->min_font_size * units;
        item.align = TextAlign::Left;
        if (field->focused()) {
            m_text_input = true;
            m_text_box = box;
            // The caret blinks: shown for the first 0.6 s of every second of real time.
            double now = engine.clock().real_time();
            bool lit = std::fmod(now, 1.0) < 0.6;
            m_changes_at = std::min(m_changes_at, std::floor(now) + (lit ? 0.6 : 1.0));
            const int caret = static_cast<int>(field->caret()), composing = static_cast<int>(field->composition().size());
            if (lit) item.caret = show_placeholder ? 0 : caret + composing;
            if (composing > 0) {
                item.compose_from = caret;
                item.compose_to = caret + composing;
            } else if (auto [from, to] = field->selection(); from != to) {
                item.select_from = static_cast<int>(from);
                item.select_to = static_cast<int>(to);
            }
        }
    }
}

// [SECTION] focus
void SceneDrawer::build_focus(Engine& engine, const Viewport& vp, DrawList& out) {
    Rect r;
    if (engine.default_art().focus_ring.empty() || !engine.focus().ring(&r)) return;
    // A little outside what it marks, so that it frames it without covering it.
    float margin = std::max(18.0f, std::min(r.w, r.h) * 0.06f);
    Rect framed{r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
    Vec2 corner = vp.to_pixels({framed.x, framed.y});
    DrawItem& item = out.add(DrawOp::Picture);
    item.text = &engine.default_art().focus_ring;
    item.dst = {corner.x, corner.y, framed.w * vp.scale, framed.h * vp.scale};
}

// [SECTION] toast
void SceneDrawer::build_toast(Engine& engine, const Viewport& vp, DrawList& out) {
    const ToastQueue& toasts = engine.toasts();
    const std::string& text = toasts.current();
    if (text.empty()) return;
    // Fades in over 0.15 s and out over the last 0.3 s of its time.
    double t = toasts.shown_for();
    float alpha = static_cast<float>(std::clamp(std::min(t / 0.15, (ToastQueue::kLongDuration - t) / 0.3), 0.0, 1.0));
    // It changes by itself while it fades, and its fade out begins 0.3 s before its end.
    const double now = engine.clock().real_time(), fade_out = ToastQueue::kLongDuration - 0.3;
    m_changes_at = std::min(m_changes_at, t < 0.15 || t >= fade_out ? now : now + (fade_out - t));
    Vec2 at{vp.logical.x / 2, vp.logical.y - 140};
    float width = vp.logical.x * 0.8f;
    if (const auto& place = toasts.place()) {
        at = place->centre;
        width = place->width;
    }
    Vec2 centre = vp.to_pixels(at);
    DrawItem& item = out.add(DrawOp::Toast);
    item.text = &text;
    item.dst = {centre.x - width / 2 * vp.scale, centre.y, width * vp.scale, 0};
    item.color = {1, 1, 1, alpha};
    item.font_px = 40 * vp.scale;
}

}  // namespace engine
