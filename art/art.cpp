/*
 * Hands one picture library to the picture groups in turn and one sound library to the synth, and
 * names the pictures the engine falls back on.
 */
#include "art/art.hpp"

#include "art/art_parts.hpp"

namespace art {

void register_all_pictures(engine::PictureLibrary& pictures) {
    register_board_pictures(pictures);
    register_token_pictures(pictures);
    register_dice_pictures(pictures);
    register_panel_pictures(pictures);
    register_icon_pictures(pictures);
    // The icon's drawing looks up "board" and "dice/6" when it runs and holds `pictures` by
    // reference, so the library must outlive its drawings.
    register_app_icon_pictures(pictures);
    register_avatar_pictures(pictures);
    register_scenery_pictures(pictures);
    register_reward_pictures(pictures);
    register_emoji_pictures(pictures);
}

void register_all_sounds(engine::SoundLibrary& sounds) { register_sounds(sounds); }

engine::DefaultArt default_art() {
    engine::DefaultArt art;
    art.input_box = "ui/input";
    art.focus_ring = "ui/focus";
    art.particle = "particle";
    art.slider_track = "ui/slider/track";
    art.slider_fill = "ui/slider/fill";
    art.slider_handle = "ui/slider/handle";
    art.scrollbar_track = "ui/bar/back";
    art.scrollbar_handle = "ui/bar/fill";
    // The game's own icon (the desktop entry's), else its logo.
    art.window_icon = {"appicon", "logo"};
    return art;
}

}  // namespace art
