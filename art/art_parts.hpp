#pragma once
// The picture and sound groups that register_all_pictures() and register_all_sounds() gather, one
// per file of art/.

namespace art {

void register_board_pictures();   // board_art.cpp: "board"
void register_token_pictures();   // token_art.cpp: "token/<COLOUR>", "marker"
void register_dice_pictures();    // dice_art.cpp: "dice/<n>", "dice/tumble/<k>", "dicedeco/..."
void register_panel_pictures();   // panel_art.cpp: match furniture, panels, notices, ui controls
void register_icon_pictures();    // icon_art.cpp: "icon/...", "logo", "particle"
void register_app_icon_pictures();  // app_icon_art.cpp: "appicon" (after the board and the dice)
void register_avatar_pictures();  // avatar_art.cpp: "avatar/<n>", "Pics/11".."Pics/30"
void register_scenery_pictures(); // scenery_art.cpp: "bg/<n>", "flag/<n>"
void register_reward_pictures();  // reward_art.cpp: "wheel/...", "prize/...", the calendar's tiles
void register_emoji_pictures();   // emoji_art.cpp: "emoji/<n>", "emoji/bubble", "emoji/bubble/up"
void register_sounds();           // sound_synth.cpp: "sfx/...", "music/loop"

}  // namespace art
