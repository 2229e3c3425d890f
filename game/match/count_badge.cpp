#include "game/match/count_badge.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/match/pin_base.hpp"

namespace game {

namespace {

bool resting_together(const PinBase& a, const PinBase& b) {
    return a.DefinedColor == b.DefinedColor && !b.pinAtHome && !b.PinisMoving && b.PinCurrentNumber == a.PinCurrentNumber;
}

// The token this badge belongs to: the count label is the token's child.
const PinBase* token_of(const engine::GameObject& label) {
    return label.parent() ? label.parent()->get<PinBase>() : nullptr;
}

}  // namespace

int CountBadge::stack() const {
    const PinBase* me = token_of(object());
    if (!me || me->pinAtHome || me->PinisMoving || !me->object().parent()) return 0;
    int n = 0;
    const engine::GameObject& all = *me->object().parent();
    for (std::size_t i = 0; i < all.child_count(); ++i)
        if (const PinBase* p = all.child(i)->get<PinBase>(); p && all.child(i)->active_self() && resting_together(*me, *p)) ++n;
    return n;
}

void CountBadge::late_update() {
    const PinBase* me = token_of(object());
    const int n = stack();
    // Shown on the last of the stack in the drawing order, the one on top.
    bool top = false;
    if (n >= 2) {
        const engine::GameObject& all = *me->object().parent();
        for (std::size_t i = 0; i < all.child_count(); ++i)
            if (const PinBase* p = all.child(i)->get<PinBase>(); p && all.child(i)->active_self() && resting_together(*me, *p))
                top = p == me;
    }
    const bool shown = n >= 2 && top;
    if (Number && shown) Number->text = std::to_string(n);
    if (Badge && Badge->active_self() != shown) Badge->set_active(shown);
}

}  // namespace game
