/*
 * Shows the player's name and avatar from the settings store on the hub's panels. start makes sure
 * both settings exist, then OnNameComplete and Avatar copy them to the texts and pictures that are
 * set. Avatar also stores the choice, so a picker tap and the start share one path.
 */
#include "game/hub/profile_images.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/common/settings_keys.hpp"

namespace game {

void ProfileImages::start() {
    auto& store = engine().store();
    if (!store.has(keys::username))
        store.set_string(keys::username, "Player" + std::to_string(engine().random().range_int(1000, 10000)));
    OnNameComplete();
    if (store.has(keys::userpic)) {
        Avatar(store.get_int(keys::userpic));
    } else {
        // Stored before Avatar runs, because Avatar returns without saving when the picture list
        // is empty.
        store.set_int(keys::userpic, 0);
        Avatar(0);
    }
}

void ProfileImages::Avatar(int a) {
    if (a < 0 || a >= static_cast<int>(AllAvatar.size())) {
        engine::log_warning("profile", "no avatar picture " + std::to_string(a) + "; the avatar stays as it is");
        return;
    }
    for (engine::Image* pic : {ProfilePic, ProfilePic1, ProfilePic2, ProfilePic3, ProfilePic4, ProfilePic5, ProfilePic6})
        if (pic) pic->sprite = AllAvatar[a];
    // The tick moves over the picked button: shift it by the distance between their centres.
    engine::GameObject* button = content_all ? content_all->child(static_cast<std::size_t>(a)) : nullptr;
    auto* tick = TickSelectedPic ? TickSelectedPic->get<engine::RectTransform>() : nullptr;
    auto* target = button ? button->get<engine::RectTransform>() : nullptr;
    if (tick && target) {
        engine::Vec2 delta = target->canvas_rect().center() - tick->canvas_rect().center();
        // The canvas distance has to be turned into units of the tick's parent: canvas scale over
        // own scale leaves the parent's scale. With a canvas scale of 1 and a local scale of 2
        // that is 0.5, so 50 canvas units become 100 anchored units.
        float scale = tick->canvas_scale() / TickSelectedPic->transform().local_scale().x;
        tick->set_anchored_position(tick->anchored_position() + delta * (1.0f / scale));
    }
    engine().store().set_int(keys::userpic, a);
}

// Counts code points, not bytes: 25 letters give the first 20 and an ellipsis. kept is only a
// view, so name has to live until the copy is made.
std::string ProfileImages::shown_name(const std::string& stored) {
    const std::string name = engine::one_line(stored);
    std::string_view kept = engine::first_code_points(name, kNameLimit);
    return kept.size() == name.size() ? name : std::string(kept) + "\u2026";
}

void ProfileImages::OnNameComplete() {
    std::string name = shown_name(engine().store().get_string(keys::username));
    for (engine::Text* t : {username, username1, username2, username3, username4, username5, username6})
        if (t) t->text = name;
}

const engine::Members<ProfileImages> ProfileImages::members{
    engine::field("TickSelectedPic", &ProfileImages::TickSelectedPic),
    engine::field("content_all", &ProfileImages::content_all),
    engine::op("Avatar", &ProfileImages::Avatar),
    engine::op("OnNameComplete", &ProfileImages::OnNameComplete),
};

void ProfileImages::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
