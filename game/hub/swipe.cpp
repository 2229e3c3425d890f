/*
 * Moves a row of pages by way of one scrollbar value. Drags set the bar directly; update copies it
 * to scroll_pos while the carousel is held and otherwise pulls the bar to the page whose range
 * holds scroll_pos, and late_update places the pages from the bar. Arrow keys and the wheel go
 * through turn, which clicks an indicator. WhichBtnClicked makes a button's page the target and
 * starts the glide.
 */
#include "game/hub/swipe.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

namespace {
// t is held to 0 to 1, so a long frame lands on the target instead of passing it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void scale_toward(engine::GameObject* o, float target) {
    if (!o) return;
    engine::Vec3 s = o->transform().local_scale();
    // Each call covers a tenth of what is left: from 0.8 toward 1 the scale goes to 0.82, then
    // 0.838.
    o->transform().set_local_scale({lerp(s.x, target, 0.1f), lerp(s.y, target, 0.1f), 0});
}
}  // namespace

engine::Scrollbar* swipe::bar() const { return scrollbar ? scrollbar->get<engine::Scrollbar>() : nullptr; }


void swipe::update() {
    std::size_t n = object().child_count();
    engine::Scrollbar* sb = bar();
    // With one page n - 1 would be 0, so this guard has to come before the division.
    if (n < 2 || !sb) return;
    float d = 1.0f / static_cast<float>(n - 1);
    pos.resize(n);
    for (std::size_t i = 0; i < n; ++i) pos[i] = d * static_cast<float>(i);

    if (runIt) {
        GecisiDuzenle(d, pos, takeTheBtn);
        time += static_cast<float>(engine().clock().game_delta());
        if (time > 1) {
            time = 0;
            runIt = false;
        }
    }

    if (engine().pointer_held_on(object())) {
        scroll_pos = sb->value();
    } else {
        // With five pages d is 0.25 and a release at 0.3 falls between 0.125 and 0.375, so the bar
        // heads for 0.25 and moves to 0.295 this frame. scroll_pos itself stays put, which keeps
        // the target fixed.
        for (std::size_t i = 0; i < n; ++i)
            if (scroll_pos < pos[i] + d / 2 && scroll_pos > pos[i] - d / 2) sb->set_value(lerp(sb->value(), pos[i], 0.1f));
    }

    for (std::size_t i = 0; i < n; ++i) {
        engine::GameObject* page = object().child(i);
        engine::GameObject* indicator = imageContent ? imageContent->child(i) : nullptr;
        auto* image = indicator ? indicator->get<engine::Image>() : nullptr;
        if (scroll_pos < pos[i] + d / 2 && scroll_pos > pos[i] - d / 2) {
            scale_toward(page, 1.0f);
            scale_toward(indicator, 1.2f);
            if (image && colors.size() > 1) image->color = colors[1];
        } else {
            if (image && !colors.empty()) image->color = colors[0];
            scale_toward(indicator, 0.8f);
            scale_toward(page, 0.8f);
        }
    }
}

// Repeats the tests of update without changing anything, so a new target or size there needs the
// same change here. Easing only nears its target, hence the tolerances; colours are assigned whole
// and can be compared exactly.
bool swipe::at_rest() const {
    std::size_t n = object().child_count();
    engine::Scrollbar* sb = bar();
    if (n < 2 || !sb) return true;  // its steps do nothing
    if (runIt || engine().pointer_held_on(object())) return false;
    constexpr float kNear = 1e-4f;
    auto scaled = [](const engine::GameObject* o, float target) {
        if (!o) return true;
        engine::Vec3 s = o->transform().local_scale();
        return std::fabs(s.x - target) < kNear && std::fabs(s.y - target) < kNear;
    };
    float d = 1.0f / static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        float at = d * static_cast<float>(i);
        bool in_view = scroll_pos < at + d / 2 && scroll_pos > at - d / 2;
        // The pages stand 700 units apart along the whole bar: a millionth of it is a thousandth of a unit.
        if (in_view && std::fabs(sb->value() - at) > 1e-6f) return false;
        engine::GameObject* indicator = imageContent ? imageContent->child(i) : nullptr;
        if (!scaled(object().child(i), in_view ? 1.0f : 0.8f) || !scaled(indicator, in_view ? 1.2f : 0.8f)) return false;
        auto* image = indicator ? indicator->get<engine::Image>() : nullptr;
        std::size_t colour = in_view ? 1 : 0;
        if (image && colors.size() > colour && !(image->color == colors[colour])) return false;
    }
    return true;
}

// The pages follow the finger from where it went down.
void swipe::on_drag_begin(engine::Vec2 press, engine::Vec2 now) {
    engine::Scrollbar* sb = bar();
    if (!sb) return;
    m_drag_from_x = press.x;
    m_drag_from_value = sb->value();
    // Applies the movement made between the press and the start of the drag at once.
    on_drag(now);
}

void swipe::on_drag(engine::Vec2 now) {
    engine::Scrollbar* sb = bar();
    std::size_t n = object().child_count();
    if (!sb || n < 2) return;
    float width = page_spacing * static_cast<float>(n - 1);
    // Measured from the start of the drag, not step by step, so no error builds up. Five pages 700
    // apart make 2800 units: a finger 280 to the left adds 0.1.
    sb->set_value(m_drag_from_value - (now.x - m_drag_from_x) / width);
}

void swipe::late_update() {
    std::size_t n = object().child_count();
    engine::Scrollbar* sb = bar();
    if (n < 2 || !sb) return;
    // At 0.5 with five pages the offset is 2: page 2 stands at x = 0 and page 3 at 700.
    float offset = sb->value() * static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i)
        if (auto* r = object().child(i)->get<engine::RectTransform>())
            r->set_anchored_position({(static_cast<float>(i) - offset) * page_spacing, r->anchored_position().y});
}

void swipe::WhichBtnClicked(engine::Button* btn) {
    if (!btn || !btn->object().parent()) return;
    // The name serves as a marker to find the button's index among its siblings, which is taken as
    // the page number. GecisiDuzenle renames it so that a later search does not find it again.
    btn->object().set_name("clicked");
    engine::GameObject* parent = btn->object().parent();
    for (std::size_t k = 0; k < parent->child_count(); ++k) {
        if (parent->child(k)->name() != "clicked") continue;
        btnNumber = static_cast<int>(k);
        takeTheBtn = btn;
        time = 0;
        // pos is empty until update has filled it, hence the test.
        if (k < pos.size()) scroll_pos = pos[k];
        runIt = true;
    }
}

void swipe::GecisiDuzenle(float distance, const std::vector<float>& pos_list, engine::Button* btn) {
    engine::Scrollbar* sb = bar();
    if (!sb || btnNumber >= static_cast<int>(pos_list.size())) return;
    float dt = static_cast<float>(engine().clock().game_delta());
    // An extra pull beside the settling in update, scaled by the frame's time: a delta of 0.02
    // covers 2 % of the rest.
    for (float p : pos_list)
        if (scroll_pos < p + distance / 2 && scroll_pos > p - distance / 2)
            sb->set_value(lerp(sb->value(), pos_list[static_cast<std::size_t>(btnNumber)], dt));
    if (btn) btn->object().set_name(".");
}

std::size_t swipe::page_in_view() const {
    std::size_t n = object().child_count();
    if (n < 2) return 0;
    float at = std::round(std::clamp(scroll_pos, 0.0f, 1.0f) * static_cast<float>(n - 1));
    return static_cast<std::size_t>(at);
}

void swipe::turn(int pages) {
    std::size_t n = object().child_count();
    if (n < 2 || !imageContent) return;
    int k = std::clamp(static_cast<int>(page_in_view()) + pages, 0, static_cast<int>(n) - 1);
    engine::GameObject* indicator = imageContent->child(static_cast<std::size_t>(k));
    if (engine::Button* dot = indicator ? indicator->get<engine::Button>() : nullptr) dot->click();
}

bool swipe::on_focus_key(const engine::KeyPress& key, engine::GameObject& focused) {
    if (key.key != engine::Key::Left && key.key != engine::Key::Right) return false;
    bool on_a_page = focused.parent() == &object();
    if (!on_a_page) return false;
    turn(key.key == engine::Key::Right ? 1 : -1);
    // Asked again after the turn, so the focus goes to the page scroll_pos now names.
    engine().focus().set(object().child(page_in_view()));
    return true;
}

void swipe::on_wheel(const engine::WheelEvent& e) {
    // Down or right: the next page. A touchpad's small steps add up to a notch.
    float notches = e.sideways - e.steps;
    // A change of direction drops what was gathered the other way.
    if ((notches > 0) != (m_wheel > 0)) m_wheel = 0;
    m_wheel += notches;
    // Just under 1, so that small steps whose sum is rounded down still count. Four steps of 0.25
    // turn a page; one event of 3 notches also turns only one.
    if (std::fabs(m_wheel) < 0.999f) return;
    turn(m_wheel > 0 ? 1 : -1);
    m_wheel = 0;
}

const engine::Members<swipe> swipe::members{
    engine::field("scrollbar", &swipe::scrollbar),
    engine::field("imageContent", &swipe::imageContent),
    engine::read_only<swipe>("scroll_pos", [](const auto& self) { return engine::Value(static_cast<double>(self.scroll_pos)); }),
    engine::read_only<swipe>("runIt", [](const auto& self) { return engine::Value(self.runIt); }),
};

void swipe::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
