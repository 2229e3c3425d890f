#pragma once
// A horizontal carousel of menu pages (the children of its object) with one indicator per page.
// A released carousel settles on the page nearest to where it was let go, 10 % of the remaining
// distance per frame; a tap on an indicator glides to its page. The page in view grows to full
// size and its indicator lights up; the others shrink to 0.8.
//
// The carousel also does the scrolling itself: a drag that starts on it (on a card too) moves the
// scrollbar with the finger, and the pages are laid out side by side from the scrollbar's value.
// "The pointer held" that stops the settling is a finger held on the carousel: a finger on a panel
// over it, or on a control elsewhere, leaves it settling.
//
// Its scrollbar moved by a person's hand on the bar itself (a tap or a drag on it, the wheel over
// it, a key while it has the focus) is followed: the carousel settles on the page nearest to it. With the keyboard's focus on a page, Left and
// Right turn to the page beside it and the focus goes with it; a notch of the mouse wheel over the
// carousel turns a page (down or right to the next one). Both turn as a tap on that page's
// indicator does.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/members.hpp"
#include "engine/ui/focus.hpp"

namespace engine {
class Button;
class GameObject;
class Scrollbar;
}  // namespace engine

namespace game {

class swipe : public engine::Behaviour, public engine::DragHandler, public engine::FocusKeys, public engine::WheelHandler {
public:
    std::vector<engine::Color> colors;       // 0: indicator of a page not in view, 1: of the page in view
    engine::GameObject* scrollbar = nullptr;  // holds the Scrollbar: 0 at the first page, 1 at the last
    engine::GameObject* imageContent = nullptr;  // its children are the page indicators, in page order
    float page_spacing = 700;                  // canvas units between neighbouring pages

    void WhichBtnClicked(engine::Button* btn);
    void GecisiDuzenle(float distance, const std::vector<float>& pos, engine::Button* btn);

    void update() override;
    void late_update() override;
    // Settled: no glide under way, no finger on it, the scrollbar on the page in view and every
    // page and indicator at its size and colour (to well under a pixel).
    bool at_rest() const override;
    // The carousel's area takes presses, so a drag on it between the cards is its own.
    bool takes_taps() const override { return true; }
    void on_drag_begin(engine::Vec2 press, engine::Vec2 now) override;
    void on_drag(engine::Vec2 now) override;
    bool on_focus_key(const engine::KeyPress& key, engine::GameObject& focused) override;
    void on_wheel(const engine::WheelEvent& e) override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<swipe> members;

    float settling_on() const { return scroll_pos; }

private:
    engine::Scrollbar* bar() const;
    // The page it is settling on, and a turn by `pages` from it as its indicator's tap turns it.
    std::size_t page_in_view() const;
    void turn(int pages);

    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    engine::Button* takeTheBtn = nullptr;
    int btnNumber = 0;

    float m_drag_from_x = 0, m_drag_from_value = 0;
    float m_wheel = 0;  // notches of the wheel not turned yet
};

}  // namespace game
