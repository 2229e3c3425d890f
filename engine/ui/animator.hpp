#pragma once
// A looping frame animation of its object's sprite (a sprite display, else a screen image), running
// only while enabled: the die's tumble, the search picture of the matchmaking. Each frame it shows
// the next picture of `frames` and turns the object a little; disabling it leaves the object as the
// animation left it (the owner resets rotation and scale).

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class Animator : public Behaviour {
public:
    std::vector<Sprite> frames;
    float frames_per_second = 20;
    float degrees_per_second = 720;

    void update() override;
    void inspect(Inspector& in) override { in.read_only("enabled", [this] { return Value(enabled()); }); }

private:
    double m_time = 0;
};

}  // namespace engine
