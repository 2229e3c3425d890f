#pragma once
// The player's name and avatar on the hub's panels. A new player gets the name "Player" and four
// random digits and the first avatar; the avatar picker's buttons call Avatar with their index.
//
// A name has at most kNameLimit characters (the profile panel's field cuts a longer paste). A
// stored name longer than that (an older file, a hand edit) is shown shortened with an ellipsis;
// the stored value itself is left as it is.

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/members.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ProfileImages : public engine::Behaviour {
public:
    static constexpr int kNameLimit = 20;
    static constexpr const char* kNameCutMessage = N_("A name can have at most 20 characters");
    // The name as the name texts show it.
    static std::string shown_name(const std::string& stored);

    engine::Image* ProfilePic = nullptr;
    engine::Image* ProfilePic1 = nullptr;
    engine::Image* ProfilePic2 = nullptr;
    engine::Image* ProfilePic3 = nullptr;
    engine::Image* ProfilePic4 = nullptr;
    engine::Image* ProfilePic5 = nullptr;
    engine::Image* ProfilePic6 = nullptr;
    engine::GameObject* TickSelectedPic = nullptr;
    std::vector<engine::Sprite> AllAvatar;
    engine::Text* username = nullptr;
    engine::Text* username1 = nullptr;
    engine::Text* username2 = nullptr;
    engine::Text* username3 = nullptr;
    engine::Text* username4 = nullptr;
    engine::Text* username5 = nullptr;
    engine::Text* username6 = nullptr;
    engine::GameObject* content_all = nullptr;

    void Avatar(int a);
    void OnNameComplete();

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<ProfileImages> members;
};

}  // namespace game
