#pragma once
// The wheel's daily gate: when the wheel's scene starts, the spin control shows unless a prize was
// claimed today: "Day" (the claim's weekday name) is today's, and so is "SpinDate" (the claim's
// local date, written with it), so the same weekday a week later is another day. A claim stored
// without its date is judged by the weekday alone. Before any claim "Day" holds a placeholder
// word that is no weekday name. The gate runs only at scene start.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"
#include "engine/platform/platform.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SpinButtonController : public engine::Behaviour {
public:
    engine::GameObject* SpinButton = nullptr;

    // Stored under "Day" before the first claim.
    static constexpr const char* kNoSpinYet = "NoSpinYet";
    // A local date as "SpinDate" stores it.
    static std::string date_text(const engine::LocalTime& t);

    void start() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<SpinButtonController> members;
};

}  // namespace game
