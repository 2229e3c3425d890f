#pragma once
// The game's own options, each stored under a key of its own: the settings panel's quick-moves
// switch ("QuickMoves", off by default), and the computer entry's choice of the computer's level
// ("ComputerLevel": Easy, the default, or Hard). The buttons show the stored choice: the chosen
// one wears the green face and its mark (a tick). The settings panel's server field names the XMPP
// server of the online rooms ("XmppServer"; absent: the default, which the field shows).

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class GameOptions : public engine::Behaviour {
public:
    engine::Image* QuickMovesButton = nullptr;
    engine::Text* QuickMovesState = nullptr;  // "ON" or "OFF"
    engine::Image* EasyButton = nullptr;
    engine::Image* HardButton = nullptr;
    engine::GameObject* EasyMark = nullptr;
    engine::GameObject* HardMark = nullptr;
    engine::InputField* ServerField = nullptr;
    static constexpr int kServerLimit = 60;

    void ToggleQuickMoves();
    void ComputerEasy();
    void ComputerHard();
    // Stores the server's name as the field has it (spaces and upper case left out).
    void SetServer(const std::string& name);
    // Shows the stored choices on the buttons.
    void Refresh();

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<GameOptions> members;
};

}  // namespace game
