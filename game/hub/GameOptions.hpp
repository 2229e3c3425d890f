#pragma once
// The game's own options, each stored under a key of its own: the settings panel's quick-moves
// switch ("QuickMoves", off by default), and the computer entry's choice of the computer's level
// ("ComputerLevel": Easy, the default, or Hard). The buttons show the stored choice: the chosen
// one wears the green face and its mark (a tick).

#include "engine/core/behaviour.hpp"

namespace engine {
class GameObject;
class Image;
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

    void ToggleQuickMoves();
    void ComputerEasy();
    void ComputerHard();
    // Shows the stored choices on the buttons.
    void Refresh();

    void start() override { Refresh(); }
    void inspect(engine::Inspector& in) override;
};

}  // namespace game
