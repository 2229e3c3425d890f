/*
 * Turns the active scene into a flat list of draw items in pixels, to be painted from first to
 * last. SceneDrawer::build resets the state of the last frame, sorts the enabled components into
 * world entries, labels and canvases in one walk, then runs the builders from back to front. World
 * items get their place from the camera and viewport, canvas items from a Placement handed down
 * from parent to child. On the way, whatever changes with time alone lowers m_changes_at to its
 * own moment, so the earliest one wins. Items point at their texts instead of copying them, so
 * those strings must outlive the list.
 */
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
// A disabled button's image darkens as much as a pressed one's; it also goes half transparent,
// while the pressed one shrinks instead.
constexpr float kDisabledShade = 0.78f, kDisabledAlpha = 0.5f;
constexpr float kPressedScale = 0.95f;

// Alpha stays as it is unless a factor is given, so a pressed look keeps its opacity. A channel of
// 0.5 at shade 0.78 becomes 0.39.
Color times(Color c, float shade, float alpha = 1) { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }

// A disabled component counts as a missing one, so callers need a single null check for both
// cases.
template <class C>
C* enabled_component(const GameObject& o) {
    C* c = o.get<C>();
    return c && c->enabled() ? c : nullptr;
}

// The pixel rectangle (before rotation) of a logical rectangle under a placement.
Rect placed(const Viewport& vp, const SceneDrawer::Placement& place, Rect r) {
    // Only the centre goes through the whole placement. The sides are just scaled, since the turn
    // travels separately in the item's angle: a width of 100 at k 0.95 and viewport scale 2 gives
    // 190 pixels, whatever the turn.
    Vec2 c = vp.to_pixels(place.apply(r.center()));
    float w = r.w * place.k * vp.scale, h = r.h * place.k * vp.scale;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// A square of the rectangle's smaller side, centred in it.
Rect fit_square(Rect r) {
    // A rectangle of 100 by 60 at the origin gives a side of 60, moved 20 to the right and 0 down.
    float s = std::min(r.w, r.h);
    return {r.x + (r.w - s) / 2, r.y + (r.h - s) / 2, s, s};
}
}  // namespace

// The new turn and scale act on a point first and this placement acts on the result, so a child's
// own turn happens inside its parent's. The centre must be given in the unrotated logical
// coordinates that apply() takes.
SceneDrawer::Placement SceneDrawer::Placement::then(float turn, float scale, Vec2 centre) const {
    float r = deg_to_rad(turn);
    float c = std::cos(r), s = std::sin(r);
    // Where the turn and scale alone, taken about the origin, would carry the centre. The shift
    // below makes up for the difference.
    Vec2 turned{scale * (c * centre.x - s * centre.y), scale * (s * centre.x + c * centre.y)};
    Placement out;
    out.k = k * scale;
    out.degrees = degrees + turn;
    // The sine and cosine are taken afresh from the summed degrees, so they always agree with the
    // angle that items receive.
    float total = deg_to_rad(out.degrees);
    out.cos = std::cos(total);
    out.sin = std::sin(total);
    // Chosen so that the centre lands where this placement already put it. From the identity, a
    // turn of 90 degrees about (10, 0) gives turned (0, 10) and shift (10, -10): (10, 0) stays in
    // place and (20, 0) goes to (10, 10), which is below it, as y grows downwards.
    out.shift = apply(centre - turned);
    return out;
}

// [SECTION] frame
void SceneDrawer::build(Engine& engine, const Viewport& vp, DrawList& out) {
    // All of this comes before the early return below, so that a viewport without a size leaves an
    // empty list and no entries of the last frame. m_text_box is not reset; it has a meaning only
    // while m_text_input is true.
    out.clear();
    m_text_input = false;
    // Infinity is the neutral start for the std::min calls that follow in the builders.
    m_changes_at = std::numeric_limits<double>::infinity();
    m_world.clear();
    m_labels.clear();
    m_canvases.clear();
    Camera* camera = engine.main_camera();
    out.background = camera ? camera->background() : Color{0.1f, 0.1f, 0.12f, 1};
    if (vp.scale <= 0) return;

    // One walk fills all three lists. The entry's index at the time it is added serves as seq,
    // which is how the order of the walk survives the sorting.
    engine.scenes().visit_active([this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Behaviour* b = c.get();
            if (auto* sr = dynamic_cast<SpriteRenderer*>(b)) {
                // The size is read before the push, so the first entry gets 0, the second 1, and
                // so on. Sprites and particle systems share this one count, so they interleave
                // correctly at equal orders.
                m_world.push_back({sr->sorting_order, static_cast<int>(m_world.size()), b});
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(b)) {
                // One on a canvas element is drawn with its canvas.
                if (!ps->particles().empty() && !o.get<RectTransform>())
                    m_world.push_back({ps->sorting_order, static_cast<int>(m_world.size()), b});
            } else if (auto* text = dynamic_cast<Text*>(b)) {
                // A text with a RectTransform is left to build_element, which would otherwise draw
                // it a second time.
                if (!o.get<RectTransform>()) m_labels.push_back(text);
            } else if (auto* canvas = dynamic_cast<Canvas*>(b)) {
                // Nested canvases are entered here too, as roots of their own; build_canvas skips
                // them when it meets them below another canvas.
                m_canvases.push_back({canvas->sort_order(), static_cast<int>(m_canvases.size()), canvas});
            }
        }
    });

    // Without a camera the world entries and labels gathered above are simply not drawn, while
    // canvases, focus ring and toast still are.
    if (camera) build_world(engine, vp, out);
    std::sort(m_canvases.begin(), m_canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const CanvasEntry& entry : m_canvases) build_canvas(engine, vp, entry.canvas->object(), out);
    // The ring and then the toast come after every canvas, so no canvas can cover them, whatever
    // its sort order.
    build_focus(engine, vp, out);
    build_toast(engine, vp, out);
}

// [SECTION] world
namespace {
// How the main camera shows the world on this viewport.
struct WorldView {
    // References, so a WorldView must not outlive the build_world call that makes it.
    const Camera& camera;
    const Viewport& vp;
    Vec2 screen;
    float units;  // pixels per world unit
    // Two steps: the camera gives a position on the logical screen, then the viewport turns that
    // into pixels.
    Vec2 centre_of(Vec3 at) const { return vp.to_pixels(camera.world_to_screen(at, screen)); }
};

// A sprite without a picture or with no opacity adds no item at all.
void add_sprite(const WorldView& view, const SpriteRenderer& sr, DrawList& out) {
    if (sr.sprite.empty() || sr.color.a <= 0) return;
    const Transform& t = sr.transform();
    Vec3 scale = t.lossy_scale();
    Vec2 centre = view.centre_of(t.position());
    // Sizes must be positive, so the sign of the scale is dropped here and comes back as a flip
    // below. With size 1, scale -2 and 50 pixels per unit the sprite is 100 pixels wide and
    // flipped along x.
    float w = sr.size.x * std::fabs(scale.x) * view.units, h = sr.size.y * std::fabs(scale.y) * view.units;
    DrawItem& item = out.add(DrawOp::Picture);
    item.text = &sr.sprite.name;
    item.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
    // World rotation and item angles run in opposite senses, hence the minus before the object's
    // rotation. A camera and a sprite both turned by 30 give 0, an upright picture.
    item.angle = view.camera.turn() - t.rotation();
    item.flip_x = scale.x < 0;
    item.flip_y = scale.y < 0;
    item.color = sr.color;
}

// Particles move in their object's turn, so an effect turned as the camera is falls down the
// screen.
void add_particles(const WorldView& view, const ParticleSystem& ps, const std::string& particle, DrawList& out) {
    // The one default picture serves all particles, so without it there is nothing to draw.
    if (particle.empty()) return;
    const Transform& t = ps.transform();
    Vec3 scale = t.lossy_scale(), origin = t.position();
    const float turn = deg_to_rad(t.rotation()), c = std::cos(turn), s = std::sin(turn);
    for (const ParticleSystem::Particle& p : ps.particles()) {
        // The share of life that is left, from 1 at birth to 0 at the end. A particle whose life
        // is 0 counts as spent, which also avoids a division by zero.
        float life = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
        if (life <= 0) continue;
        // Turns the particle's offset by the object's rotation and adds it to the object's
        // position. The object's scale is not applied to the offset, only to the size below.
        Vec2 at{origin.x + p.position.x * c - p.position.y * s, origin.y + p.position.x * s + p.position.y * c};
        Vec2 centre = view.centre_of({at.x, at.y, 0});
        // The picture shrinks to half its size as the particle ages: the factor is 1 at birth and
        // 0.75 at half its life.
        float d = p.size * std::fabs(scale.x) * view.units * (0.5f + 0.5f * life);
        DrawItem& item = out.add(DrawOp::Picture);
        item.text = &particle;
        item.dst = {centre.x - d / 2, centre.y - d / 2, d, d};
        // A system without a list of colours draws all its particles in its current tint;
        // otherwise each particle brings its own colour. Either way the remaining life then fades
        // the alpha.
        item.color = ps.colours.empty() ? ps.tint : p.color;
        item.color.a *= life;
    }
}

// A world label: its font_size is in logical screen units, scaled by the object's scale.
void add_label(const WorldView& view, const Text& text, DrawList& out) {
    if (text.text.empty()) return;
    const Transform& t = text.transform();
    Vec2 centre = view.centre_of(t.position());
    DrawItem& item = out.add(DrawOp::Label);
    item.text = &text.text;
    // A point without a size: a label has no box to be laid out in, so only its position is given.
    item.dst = {centre.x, centre.y, 0, 0};
    item.angle = view.camera.turn() - t.rotation();
    item.color = text.color;
    // Uses the viewport's scale and not the camera's pixels per unit, so a camera that shows more
    // or less of the world moves labels but does not resize them.
    item.font_px = text.font_size * std::fabs(t.lossy_scale().x) * view.vp.scale;
    item.bold = text.bold;
}
}  // namespace

void SceneDrawer::build_world(Engine& engine, const Viewport& vp, DrawList& out) {
    // Needs a main camera: build() calls this only after checking for one.
    const Camera& camera = *engine.main_camera();
    const WorldView view{camera, vp, vp.logical, camera.pixels_per_unit(vp.logical) * vp.scale};
    std::sort(m_world.begin(), m_world.end(), [](const WorldEntry& a, const WorldEntry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    // build() puts only sprite renderers and particle systems into m_world, which is what makes
    // the static_cast in the else branch valid. A new kind of entry needs its own branch here.
    for (const WorldEntry& entry : m_world) {
        if (auto* sr = dynamic_cast<SpriteRenderer*>(entry.component))
            add_sprite(view, *sr, out);
        else
            add_particles(view, *static_cast<ParticleSystem*>(entry.component), engine.default_art().particle, out);
    }
    // Labels have no sorting order: they go over all sprites and effects, in the order the walk
    // found them.
    for (Text* text : m_labels) add_label(view, *text, out);
}

// [SECTION] canvases
namespace {
// A key of what a group's items show: equal keys, the same picture (FNV-1a over their fields and
// texts, exact: any change paints the group again).
struct KeyMaker {
    // The running hash. Each byte is mixed in by xor and then multiplication, so the order of the
    // calls matters as well as the values.
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        // Hashes the raw bytes of the value, so T should be a plain scalar. A whole struct could
        // bring in padding bytes, which may differ between equal values; that is why item() passes
        // the fields one at a time.
        bytes(&v, sizeof v);
    }
    void item(const DrawItem& d) {
        value(d.op);
        value(d.dst.x), value(d.dst.y), value(d.dst.w), value(d.dst.h), value(d.angle);
        value(d.flip_x), value(d.flip_y), value(d.color.r), value(d.color.g), value(d.color.b), value(d.color.a);
        value(d.fill), value(d.fill_amount), value(d.font_px), value(d.align), value(d.bold), value(d.ellipsis);
        value(d.min_font_px), value(d.caret);
        // An item with no text gets the largest size as its length, so it differs from one with an
        // empty text. The length goes in before the characters, which keeps the end of one text
        // from passing as the start of the next field.
        std::size_t n = d.text ? d.text->size() : ~std::size_t{0};
        value(n);
        if (d.text) bytes(d.text->data(), d.text->size());
    }
};
}  // namespace

// Goes down the hierarchy depth first, each element before its children, so children are painted
// over their parent. The generic lambda receives itself as its first argument because a lambda has
// no name to call itself by, and the placement is passed by value, so a turn never leaks to
// siblings.
void SceneDrawer::build_canvas(Engine& engine, const Viewport& vp, GameObject& root, DrawList& out) {
    // Elements carry their own turn and a pressed button's shrink down to their children.
    auto visit = [&](auto& self, GameObject& o, Placement place, bool is_root, DrawList& into, bool in_group) -> void {
        // Returning here leaves out the whole subtree, so no object below needs to ask about its
        // parents.
        if (!o.active_self()) return;
        if (!is_root && o.get<Canvas>()) return;  // a nested canvas is drawn in its own turn
        // An object without a RectTransform draws nothing itself, yet its children are still
        // visited with the placement unchanged.
        if (auto* rt = o.get<RectTransform>()) {
            // Only the element's own rotation: those of its parents are already in the placement.
            // The sign flips because a Placement turns clockwise.
            float turn = -o.transform().local_rotation();
            float shrink = 1;
            if (Button* b = enabled_component<Button>(o); b && b->interactable && engine.clock().real_time() < b->pressed_until) {
                shrink = kPressedScale;
                // The pressed look ends at this time with no input, so the list must be built
                // again then.
                m_changes_at = std::min(m_changes_at, b->pressed_until);
            }
            // Most work is saved when there is no turn or shrink: the placement of the parent is
            // used as it is.
            if (turn != 0 || shrink != 1) {
                Rect r = rt->screen_rect();
                // In a right-to-left layout the pivot counts from the other side.
                const float px = rt->mirrored() ? 1 - rt->pivot().x : rt->pivot().x;
                // Pivot y counts from the bottom while logical y grows downwards. For a rectangle
                // at (100, 50) of 200 by 40, pivot (0, 1) is its top left corner (100, 50);
                // mirrored, it is (300, 50).
                Vec2 pivot{r.x + px * r.w, r.y + (1 - rt->pivot().y) * r.h};
                // The turn goes about the pivot, but the shrink about the middle, so that a
                // pressed button does not slide towards its pivot.
                place = place.then(turn, 1, pivot).then(0, shrink, r.center());
            }
            // The in_group test does more than flatten nested groups: m_group is one shared
            // buffer, and a second group started inside the first would clear it halfway.
            if (!in_group && m_groups == Groups::AsOnePicture && enabled_component<PictureGroup>(o)) {
                // The element and all under it as they look unturned, placed in the picture's
                // own pixels; one item shows that picture turned as the element is.
                Rect r = rt->screen_rect();
                // Keeps the scale but drops the turn. The shift is solved so that the element's
                // centre stays where the turned placement has it: k times the centre, plus the
                // shift, equals place.apply(centre).
                Placement upright = place;
                upright.degrees = 0;
                upright.cos = 1;
                upright.sin = 0;
                upright.shift = place.apply(r.center()) - r.center() * place.k;
                const Rect box = placed(vp, upright, r);
                m_group.clear();
                build_element(engine, vp, o, upright, m_group);
                // The children are listed into m_group with the upright placement, so their angles
                // are relative to the group.
                for (std::size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i), upright, false, m_group, true);
                KeyMaker key;
                // The box's size belongs to the key, but its position and turn do not, so neither
                // needs the picture to be painted anew.
                key.value(box.w), key.value(box.h);
                for (DrawItem& item : m_group.items) {
                    item.dst.x -= box.x;
                    item.dst.y -= box.y;
                    key.item(item);
                }
                DrawItem& item = into.add(DrawOp::Group);
                item.dst = box;
                item.angle = place.degrees;
                // An index and not a pointer, since group_items may move its storage as later
                // groups are added. It must be read before the insert below.
                item.group_first = static_cast<std::uint32_t>(into.group_items.size());
                item.group_count = static_cast<std::uint32_t>(m_group.items.size());
                item.group_key = key.h;
                into.group_items.insert(into.group_items.end(), m_group.items.begin(), m_group.items.end());
                // The children are already listed in the group; going on would draw them twice.
                return;
            }
            build_element(engine, vp, o, place, into);
        }
        for (std::size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i), place, false, into, in_group);
    };
    // The root starts from the identity, where logical coordinates stay as they are.
    visit(visit, root, Placement{}, true, out, false);
}

namespace {
// Where one canvas element's parts go: its logical rectangle, its rectangle in pixels (before its
// turn) and the pixels per unit of the element.
struct ElementPlace {
    // References to the caller's objects: an ElementPlace lives only for one build_element call.
    const Viewport& vp;
    const SceneDrawer::Placement& place;
    Rect r, box;
    float units;
    bool mirrored;  // laid out right to left
};

// dst is already in pixels. Callers finish the returned item before they add another one, as it
// refers into the growing list.
DrawItem& add_placed(const ElementPlace& at, DrawOp op, const std::string* text, Rect dst, Color color, DrawList& out) {
    DrawItem& item = out.add(op);
    item.text = text;
    item.dst = dst;
    item.angle = at.place.degrees;
    item.color = color;
    return item;
}

// A control's picture over a part of the element (a slider's bar, a scrollbar's handle).
void add_control_picture(const ElementPlace& at, const Sprite& sprite, Rect logical, Color color, DrawList& out) {
    if (sprite.empty()) return;
    add_placed(at, DrawOp::Picture, &sprite.name, placed(at.vp, at.place, logical), color, out);
}

// The image, shaded as its button is: pressed, or not interactable.
void add_image(const ElementPlace& at, const Image& image, const Button* button, double now, DrawList& out) {
    Color color = image.color;
    // Tested before the press, so a button that stops being interactable while pressed looks
    // disabled at once.
    if (button && !button->interactable)
        color = times(color, kDisabledShade, kDisabledAlpha);
    else if (button && now < button->pressed_until)
        color = times(color, kPressedShade);
    if (color.a <= 0) return;
    // Without a sprite the image is a plain rectangle of its colour.
    DrawItem& item = add_placed(at, image.sprite.empty() ? DrawOp::Solid : DrawOp::Picture, &image.sprite.name,
                                image.preserve_aspect ? fit_square(at.box) : at.box, color, out);
    item.fill = image.fill_method;
    item.fill_amount = std::clamp(image.fill_amount, 0.0f, 1.0f);
    // A bar fills from the side a reader starts at.
    item.flip_x = (image.turns_when_mirrored || image.fill_method == FillMethod::Horizontal) && at.mirrored;
}

void add_text(const ElementPlace& at, const Text& text, DrawList& out) {
    if (text.text.empty() || text.color.a <= 0) return;
    DrawItem& item = add_placed(at, DrawOp::Text, &text.text, at.box, text.color, out);
    item.font_px = text.font_size * at.units;
    item.align = text.align;
    // Left and right change places in a mirrored layout, so that text still begins on the reader's
    // side; centred text needs no change.
    if (item.align != TextAlign::Center && at.mirrored)
        item.align = item.align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    item.bold = text.bold;
    item.ellipsis = text.ellipsis;
    item.min_font_px = text.min_font_size * at.units;
}

// Confetti: small rectangles that turn and flutter (their height swings with their turn).
void add_confetti(const ElementPlace& at, const ParticleSystem& ps, float k, DrawList& out) {
    // Spent particles are skipped, as for world effects.
    for (const ParticleSystem::Particle& p : ps.particles()) {
        float life = p.life > 0 ? std::clamp(1 - p.age / p.life, 0.0f, 1.0f) : 0;
        if (life <= 0) continue;
        float turn = p.spin * p.age;
        // Particle y grows upwards and logical y downwards, hence the minus. k is the canvas scale
        // alone; the placement's own scale comes in through apply().
        Vec2 centre = at.vp.to_pixels(at.place.apply({at.r.center().x + p.position.x * k, at.r.center().y - p.position.y * k}));
        // The height swings between 0.3 and 0.65 of the width. The factor 0.7 makes it swing more
        // slowly than the piece turns, so the two do not move in step.
        float w = p.size * at.units, h = w * (0.3f + 0.35f * std::fabs(std::cos(deg_to_rad(turn * 0.7f))));
        DrawItem& item = out.add(DrawOp::Solid);
        item.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
        item.angle = at.place.degrees + turn;
        item.color = p.color;
        // Full opacity until a quarter of the life is left, then a fade: at 0.1 left the factor is
        // 0.4.
        item.color.a *= std::min(1.0f, life * 4);
    }
}

void add_slider(const ElementPlace& at, const Slider& slider, DrawList& out) {
    const Rect& r = at.r;
    float fade = slider.interactable ? 1 : kDisabledAlpha;
    // The stretch along which the handle's centre moves, in the slider's unrotated logical
    // rectangle.
    Slider::Track track = slider.track(r);
    const bool rtl = slider.right_to_left();
    // Right to left, the same value is measured from the other end. With start 20, length 160 and
    // a value of 0.25 the handle is at 60, or at 140 when mirrored.
    float t = rtl ? 1 - slider.normalized_value() : slider.normalized_value();
    float handle_x = track.start + t * track.length;
    Rect bar{r.x, r.y + r.h * 0.325f, r.w, r.h * 0.35f};
    // The fill runs from the reader's starting edge to the middle of the handle. In that example,
    // in a slider 200 wide at x 0, it is 60 wide either way.
    Rect filled = rtl ? Rect{handle_x, bar.y, r.x + r.w - handle_x, bar.h} : Rect{r.x, bar.y, handle_x - r.x, bar.h};
    Rect knob{handle_x - r.h / 2, r.y, r.h, r.h};
    auto part = [&](const Sprite& sprite, Rect logical, Color color) {
        // The fill can have no width, and then adds no item.
        if (logical.w > 0) add_control_picture(at, sprite, logical, times(color, 1, fade), out);
    };
    // Painted in this order so the handle covers the end of the fill, and the fill covers the
    // track.
    part(slider.track_sprite, bar, slider.track_color);
    part(slider.fill_sprite, filled, slider.fill_color);
    part(slider.handle_sprite, knob, slider.handle_color);
}

void add_scrollbar(const ElementPlace& at, const Scrollbar& bar, DrawList& out) {
    add_control_picture(at, bar.track_sprite, at.r, bar.track_color, out);
    add_control_picture(at, bar.handle_sprite, bar.handle_rect(at.r), bar.handle_color, out);
}

// The field's text, or its placeholder, over its box (`own_box`, the engine's default picture, when
// the element shows no image of its own). The item, for the caret and selection of a focused field.
DrawItem& add_input_field(const ElementPlace& at, const InputField& field, const std::string* own_box, DrawList& out) {
    if (own_box && !own_box->empty()) add_placed(at, DrawOp::Picture, own_box, at.box, Color{}, out);
    const std::string& value = field.shown_text();
    bool show_placeholder = value.empty();
    // Both choices are const strings, so no temporary is made here and the item can point at the
    // chosen text itself.
    const std::string& shown = show_placeholder ? field.placeholder : value;
    // Without a font size of its own the field uses half its height in pixels.
    float font = field.font_size > 0 ? field.font_size * at.units : at.r.h * 0.5f * at.place.k * at.vp.scale;
    // A box 80 pixels high with a font of 40 gets 20 on each side. The width below is held at 0
    // for a box narrower than its two pads.
    float pad = std::min(at.box.h * 0.25f, font * 0.5f);
    const Rect& box = at.box;
    DrawItem& item = add_placed(at, DrawOp::EditText, &shown, {box.x + pad, box.y, std::max(0.0f, box.w - 2 * pad), box.h},
                                show_placeholder ? field.placeholder_color : field.text_color, out);
    item.font_px = font;
    item.min_font_px = field.min_font_size * at.units;
    item.align = TextAlign::Left;
    return item;
}

// A focused field's caret, blinking (shown for the first 0.6 s of every second of real time), and
// its composition or selection. The real time of the next blink.
double add_caret(const InputField& field, double now, DrawItem& item) {
    bool lit = std::fmod(now, 1.0) < 0.6;
    const int caret = static_cast<int>(field.caret()), composing = static_cast<int>(field.composition().size());
    // While a composition is under way the caret stands after it. An empty field shows its
    // placeholder, and the caret goes to its start.
    if (lit) item.caret = field.shown_text().empty() ? 0 : caret + composing;
    // A composition takes the place of the selection; the two are not both marked.
    if (composing > 0) {
        item.compose_from = caret;
        item.compose_to = caret + composing;
    } else if (auto [from, to] = field.selection(); from != to) {
        item.select_from = static_cast<int>(from);
        item.select_to = static_cast<int>(to);
    }
    // At 12.3 the caret is lit and goes out at 12.6; at 12.7 it is dark and comes back at 13.0.
    return std::floor(now) + (lit ? 0.6 : 1.0);
}
}  // namespace

void SceneDrawer::build_element(Engine& engine, const Viewport& vp, GameObject& o, const Placement& place, DrawList& out) {
    // The object must have a RectTransform; build_canvas has checked it before both calls.
    auto& rt = *o.get<RectTransform>();
    const Rect r = rt.screen_rect();
    const ElementPlace at{vp, place, r, placed(vp, place, r), rt.canvas_scale() * place.k * vp.scale, rt.mirrored()};
    const double now = engine.clock().real_time();

    // The order of these blocks is the order of painting within one element.
    Image* image = enabled_component<Image>(o);
    if (image) add_image(at, *image, enabled_component<Button>(o), now, out);
    if (Text* text = enabled_component<Text>(o)) add_text(at, *text, out);
    if (auto* ps = enabled_component<ParticleSystem>(o)) add_confetti(at, *ps, rt.canvas_scale(), out);
    if (Slider* slider = enabled_component<Slider>(o)) add_slider(at, *slider, out);
    if (Scrollbar* bar = enabled_component<Scrollbar>(o)) add_scrollbar(at, *bar, out);
    if (InputField* field = enabled_component<InputField>(o)) {
        // An image drawn above already serves as the field's background, so the default box is
        // passed only when there is none.
        DrawItem& item = add_input_field(at, *field, image ? nullptr : &engine.default_art().input_box, out);
        if (field->focused()) {
            m_text_input = true;
            // The box before its turn. Inside a picture group it is still in viewport pixels, as
            // the group's offset is subtracted only afterwards.
            m_text_box = at.box;
            m_changes_at = std::min(m_changes_at, add_caret(*field, now, item));
        }
    }
}

// [SECTION] focus
void SceneDrawer::build_focus(Engine& engine, const Viewport& vp, DrawList& out) {
    Rect r;
    // r is filled in by ring(), so it may be read only after that call returned true.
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
    // The smaller of the two ramps counts, cut to 0..1. At 0.075 s the alpha is 0.5, and again
    // 0.15 s before the end.
    float alpha = static_cast<float>(std::clamp(std::min(t / 0.15, (ToastQueue::kLongDuration - t) / 0.3), 0.0, 1.0));
    // It changes by itself while it fades, and its fade out begins 0.3 s before its end.
    const double now = engine.clock().real_time(), fade_out = ToastQueue::kLongDuration - 0.3;
    // During a fade the answer is the present time, so the next frame is due at once; between the
    // fades it is the start of the fade out.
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
    // x is the left edge, y the vertical centre; the height is left at 0, as it is not known here.
    item.dst = {centre.x - width / 2 * vp.scale, centre.y, width * vp.scale, 0};
    item.color = {1, 1, 1, alpha};
    item.font_px = 40 * vp.scale;
}

}  // namespace engine
