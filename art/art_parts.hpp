#pragma once
// The picture and sound groups that register_all_pictures() and register_all_sounds() gather, one
// per file of art/, each into the library it is given.

#include "engine/gfx/resources.hpp"

namespace art {

using engine::PictureLibrary;

void register_board_pictures(PictureLibrary& pictures);     // board_art.cpp: "board"
void register_token_pictures(PictureLibrary& pictures);     // token_art.cpp: "token/<COLOUR>", "marker"
void register_dice_pictures(PictureLibrary& pictures);      // dice_art.cpp: "dice/<n>", "dice/tumble/<k>", "dicedeco/..."
void register_panel_pictures(PictureLibrary& pictures);     // panel_art.cpp: match furniture, panels, notices, ui controls
void register_icon_pictures(PictureLibrary& pictures);      // icon_art.cpp: "icon/...", "logo", "particle"
void register_app_icon_pictures(PictureLibrary& pictures);  // app_icon_art.cpp: "appicon" (after the board and the dice)
void register_avatar_pictures(PictureLibrary& pictures);    // avatar_art.cpp: "avatar/<n>", "Pics/11".."Pics/30"
void register_scenery_pictures(PictureLibrary& pictures);   // scenery_art.cpp: "bg/<n>", "flag/<n>"
void register_reward_pictures(PictureLibrary& pictures);    // reward_art.cpp: "wheel/...", "prize/...", the calendar's tiles
void register_emoji_pictures(PictureLibrary& pictures);     // emoji_art.cpp: "emoji/<n>", "emoji/bubble", "emoji/bubble/up"
void register_sounds(engine::SoundLibrary& sounds);         // sound_synth.cpp: "sfx/...", "music/loop"

}  // namespace art
