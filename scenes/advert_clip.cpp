// The desktop's rewarded video: a showcase of the game drawn on the clip's stage, in three shots
// that cross-fade over the clip's length:
//   1. the logo over a theme, the four tokens hopping in a row
//   2. the board turning slowly, a token of each colour running round it, a die rolling
//   3. the themes passing by as cards, and the prize: 300 coins for watching to the end
// Everything moves on real time, so the clip runs the same whatever the game's time scale.

#include "scenes/advert_clip.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/services/advert_ids.hpp"
#include "scenes/hub_ui.hpp"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = scenes::ui;

constexpr int kShots = 3;
constexpr float kFade = 0.5f;  // seconds of each cross-fade
constexpr float kPi = 3.14159265f;
constexpr Vec2 kBoardAt{-400, -30};  // the second shot's turning board
const char* const kColours[] = {"YELLOW", "GREEN", "RED", "BLUE"};

// How much of a shot from `start` to `end` shows at time t: 0 outside, 1 inside, ramps at the edges.
float presence(float t, float start, float end, bool first, bool last) {
    if (t < start || t > end) return 0;
    float in = first ? 1 : std::clamp((t - start) / kFade, 0.0f, 1.0f);
    float out = last ? 1 : std::clamp((end - t) / kFade, 0.0f, 1.0f);
    return std::min(in, out);
}

float ease_out(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 1 - (1 - x) * (1 - x);
}

class Showcase : public engine::Behaviour {
public:
    struct Shot {
        GameObject* root = nullptr;
        std::vector<engine::Image*> images;
        std::vector<engine::Text*> texts;
    };

    double length = 15;
    Shot shots[kShots];
    GameObject* logo = nullptr;
    GameObject* board = nullptr;
    GameObject* die = nullptr;
    std::vector<GameObject*> hoppers, runners, cards;
    GameObject* prize = nullptr;

    void update() override {
        m_t += static_cast<float>(engine().clock().real_delta());
        pose();
    }
    std::string type_name() const override { return "Showcase"; }
    void inspect(engine::Inspector& in) override {
        in.read_only("time", [this] { return engine::Value(static_cast<double>(m_t)); });
    }

    // Places everything for the clip's current time (also before its first frame).
    void pose() {
        const float shot_len = static_cast<float>(length) / kShots;
        for (int i = 0; i < kShots; ++i) {
            float a = presence(m_t, i * shot_len, (i + 1) * shot_len, i == 0, i == kShots - 1);
            shots[i].root->set_active(a > 0);
            for (auto* img : shots[i].images) img->color.a = a;
            for (auto* text : shots[i].texts) text->color.a = a;
        }
        float t1 = m_t, t2 = m_t - shot_len, t3 = m_t - 2 * shot_len;
        float grow = 0.6f + 0.4f * ease_out(t1 / 1.2f);
        logo->transform().set_local_scale({grow, grow, 1});
        for (std::size_t i = 0; i < hoppers.size(); ++i) {
            float phase = t1 * 2 * kPi * 0.9f - static_cast<float>(i) * 0.8f;
            move(hoppers[i], {(static_cast<float>(i) - 1.5f) * 190, -300 + 60 * std::fabs(std::sin(phase))});
        }
        board->transform().set_local_rotation(-8 * t2);
        for (std::size_t i = 0; i < runners.size(); ++i) {
            float angle = t2 * 1.1f + static_cast<float>(i) * kPi / 2;
            move(runners[i], {kBoardAt.x + 310 * std::cos(angle), kBoardAt.y + 310 * std::sin(angle)});
        }
        // The die shows a new face every fifth of a second, then settles on a six.
        int face = t2 < 3.2f ? 1 + static_cast<int>(std::max(0.0f, t2) * 5) % 6 : 6;
        die->get<engine::Image>()->sprite.name = "dice/" + std::to_string(face);
        die->transform().set_local_rotation(t2 < 3.2f ? 40 * std::sin(t2 * 9) : 0);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            float x = 1300 - 260 * t3 * 1.4f + static_cast<float>(i) * 360;
            move(cards[i], {x, 110});
        }
        float pulse = 1 + 0.06f * std::sin(std::max(0.0f, t3) * 6);
        prize->transform().set_local_scale({pulse, pulse, 1});
    }

private:
    static void move(GameObject* o, Vec2 at) { o->get<engine::RectTransform>()->set_anchored_position(at); }

    float m_t = 0;
};

// The pieces of a shot fade together: every image and text under its root.
void collect(Showcase::Shot& shot) {
    std::vector<GameObject*> todo{shot.root};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        if (auto* img = o->get<engine::Image>()) shot.images.push_back(img);
        if (auto* text = o->get<engine::Text>()) shot.texts.push_back(text);
        for (std::size_t i = 0; i < o->child_count(); ++i) todo.push_back(o->child(i));
    }
}

// A theme behind a shot, dimmed so that its captions stand out from the lightest of them.
engine::Image& backdrop(GameObject& shot, int theme) {
    auto& img = ui::stretch(shot, "Theme").add<engine::Image>(engine::Sprite{"bg/" + std::to_string(theme)},
                                                               engine::Color{0.62f, 0.62f, 0.72f, 1});
    img.raycast_target = false;
    return img;
}

void first_shot(GameObject& shot, Showcase& show) {
    backdrop(shot, 1);
    show.logo = &ui::image(shot, "Logo", "logo", {0, 130}, {900, 560}).object();
    for (int i = 0; i < 4; ++i)
        show.hoppers.push_back(&ui::image(shot, std::string("Token") + kColours[i], std::string("token/") + kColours[i],
                                          {0, -300}, {150, 150})
                                    .object());
    ui::text(shot, "Caption", engine::msg("THE CLASSIC BOARD GAME"), {0, -450}, {1400, 80}, 56, ui::kGold, true);
}

void second_shot(GameObject& shot, Showcase& show) {
    backdrop(shot, 3);
    // The board turns clear of the captions: its corners reach no further right than its half diagonal.
    show.board = &ui::image(shot, "Board", "board", kBoardAt, {700, 700}).object();
    for (int i = 0; i < 4; ++i)
        show.runners.push_back(&ui::image(shot, std::string("Runner") + kColours[i], std::string("token/") + kColours[i],
                                          {0, 0}, {110, 110})
                                    .object());
    ui::text(shot, "Caption", engine::msg("PLAY WITH FRIENDS,"), {530, 160}, {760, 90}, 56, ui::kGold, true);
    ui::text(shot, "Caption2", engine::msg("THE COMPUTER OR ONLINE"), {530, 70}, {760, 90}, 46, ui::kWhite, true);
    show.die = &ui::image(shot, "Die", "dice/1", {530, -170}, {220, 220}).object();
}

void third_shot(GameObject& shot, Showcase& show) {
    backdrop(shot, 5);
    ui::text(shot, "Caption", engine::msg("EIGHT THEMES - A PRIZE WHEEL - DAILY REWARDS"), {0, 390}, {1700, 80}, 54, ui::kGold, true);
    for (int i = 0; i < 6; ++i) {
        auto& card = ui::image(shot, "ThemeCard" + std::to_string(i), "bg/" + std::to_string(i), {0, 110}, {320, 180});
        card.preserve_aspect = false;
        show.cards.push_back(&card.object());
    }
    GameObject& prize = ui::element(shot, "Prize", {0, -230}, {900, 220});
    prize.add<engine::Image>(engine::Sprite{"panel/generic"}).raycast_target = false;
    ui::image(prize, "Coin", "icon/coin", {-300, 0}, {160, 160});
    ui::text(prize, "Amount", engine::msg("+{coins} COINS").arg("coins", std::to_string(game::advert_ids::kRewardCoins)), {90, 25}, {560, 100}, 76,
             ui::kGold, true);
    ui::text(prize, "Line", engine::msg("for watching to the end"), {90, -55}, {560, 50}, 34, ui::kSoft);
    show.prize = &prize;
}

}  // namespace

void build_advert_clip(GameObject& stage, double clip_seconds) {
    auto& show = stage.add<Showcase>();
    show.length = clip_seconds;
    void (*const builders[kShots])(GameObject&, Showcase&) = {first_shot, second_shot, third_shot};
    for (int i = 0; i < kShots; ++i) {
        GameObject& root = ui::stretch(stage, "Shot" + std::to_string(i + 1));
        builders[i](root, show);
        show.shots[i].root = &root;
        collect(show.shots[i]);
    }
    ui::text(stage, "Label", engine::msg("REWARDED VIDEO"), {0, -70}, {700, 60}, 36, ui::kSoft, true).object()
        .require<engine::RectTransform>().set_anchors({0.5f, 1}, {0.5f, 1});
    show.pose();
}

}  // namespace scenes
