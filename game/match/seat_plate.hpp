#pragma once
// Who plays a seat, on its seat panel: a picture and a name. The scene puts the seat's own look
// there (a colour's name and its token, the computer and its picture); the person's own seat shows
// the profile instead: the name stored under "username" and the avatar under "userpic" (while the
// profile has no name, the seat's own name stays).

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SeatPlate : public engine::Behaviour {
public:
    engine::Text* Name = nullptr;
    engine::Image* Picture = nullptr;
    // The person's own seat: the plate shows the profile.
    bool Profile = false;
    std::vector<engine::Sprite> Avatars;  // the profile's pictures, indexed by "userpic"

    void start() override;
};

}  // namespace game
