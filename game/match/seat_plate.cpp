#include "game/match/seat_plate.hpp"

#include <string>

#include "engine/runtime/engine.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "game/common/settings_keys.hpp"
#include "game/match/match_common.hpp"

namespace game {

void SeatPlate::start() {
    match::require_wired("SeatPlate", {{"Name", Name}, {"Picture", Picture}});
    if (!Profile) return;
    auto& store = engine().store();
    // A profile without a name yet keeps the seat's colour.
    if (std::string name = engine::one_line(store.get_string(keys::username)); !name.empty()) Name->text = name;
    // An avatar the list does not hold keeps the seat's own picture.
    int pic = store.get_int(keys::userpic);
    if (pic >= 0 && pic < static_cast<int>(Avatars.size())) Picture->sprite = Avatars[static_cast<std::size_t>(pic)];
}

}  // namespace game
