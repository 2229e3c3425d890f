#pragma once
// The five stars of the rate-us panel: a tap on star n lights the stars up to it. A rating of 4 or
// 5 leads on to the store page (the hub's `OnClickRateUs`); 1 to 3 thanks the player in a toast.
// Either way the panel closes a moment later, once the lit stars have been seen. Nothing is stored:
// the panel opens with its stars unlit each time.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/math.hpp"
#include "engine/core/members.hpp"

namespace engine {
class Image;
}

namespace game {

class loadingBarControl;

class RateUsStars : public engine::Behaviour {
public:
    std::vector<engine::Image*> Stars;  // in order, star 1 first
    loadingBarControl* Hub = nullptr;
    engine::Color lit{0.96f, 0.77f, 0.26f, 1}, unlit{1, 1, 1, 0.3f};

    static constexpr const char* kThanks = N_("Thank you for your feedback!");
    static constexpr double kCloseAfter = 0.4;  // seconds of real time

    // Star n was tapped, 1 to the number of stars.
    void Rate(int n);
    int rating() const { return m_rating; }

    void on_enable() override;
    void inspect(engine::Inspector& in) override;
    static const engine::Members<RateUsStars> members;

private:
    engine::Routine CloseSoon();
    void light(int n);
    int m_rating = 0;
};

}  // namespace game
