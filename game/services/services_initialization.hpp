#pragma once
// The start-up check of the app services: a second after its scene starts it asks the client to
// check (and fix where it can) what the game needs on this machine, and logs one error line naming
// the first thing missing. Nothing waits for the answer; play goes on the same whatever it is. The
// answer may come on the client's own thread, so its continuation only writes to the log.

#include "engine/core/behaviour.hpp"
#include "engine/core/members.hpp"

namespace game {

class ServicesInitialization : public engine::Behaviour {
public:
    void OnInit();

    void start() override;
    void update() override {}
    bool at_rest() const override { return true; }
    void inspect(engine::Inspector& in) override;
    static const engine::Members<ServicesInitialization> members;
};

}  // namespace game
