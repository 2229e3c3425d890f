#pragma once
// The clip of the desktop's rewarded video: an animated showcase of the game's boards, tokens and
// themes, built on the stage the rewarded-video client gives (engine/platform/desktop_rewarded_video).

namespace engine {
class GameObject;
}

namespace scenes {

void build_advert_clip(engine::GameObject& stage, double clip_seconds);

}  // namespace scenes
