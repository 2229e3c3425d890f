#include "art/art.hpp"

#include "art/art_parts.hpp"

namespace art {

void register_all_pictures() {
    register_board_pictures();
    register_token_pictures();
    register_dice_pictures();
    register_panel_pictures();
    register_icon_pictures();
    register_app_icon_pictures();
    register_avatar_pictures();
    register_scenery_pictures();
    register_reward_pictures();
    register_emoji_pictures();
}

void register_all_sounds() { register_sounds(); }

}  // namespace art
