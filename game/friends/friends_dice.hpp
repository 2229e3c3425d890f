#pragma once
// The match screen of a match with friends (scene "FriendsPlay"): the board, die, tokens, turn
// arrows, record display, turn timer and seat plates of the other modes, showing the room's match.
//
// The match itself is the FriendsSession's FriendsMatch, which only the host's inputs change; this
// screen never decides anything. `FriendsDice` takes the match's events in order and shows each at
// the pace of the other modes (the die's half second of tumble, the walk of 0.16 s a square, the
// walk home of a captured token, the pass of the turn), and when the screen has caught up and the
// seat in turn is this device's, it offers the die or lights the tokens that may move; a tap asks
// the session, which asks the host. A token (`FriendsPin`) walks and walks home as in the other
// modes, but never captures by itself: captures come as events.
//
// No coins are at stake: the end panels say who won, and HOME leads back to the hub.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/gfx/resources.hpp"
#include "game/friends/friends_match.hpp"
#include "game/match/dice_base.hpp"
#include "game/match/pin_base.hpp"

namespace engine {
class Image;
class Text;
}

namespace game::friends {

class FriendsSession;

class FriendsDice : public DiceBase {
public:
    static inline int specificvalue = 0;
    static inline bool DiceClick = false;
    static inline int Redpincounter = 0;
    static inline int Bluepincounter = 0;
    static inline int Greenpincounter = 0;
    static inline int Yellowpincounter = 0;
    static inline int DiceCurrentValue = 0;
    static inline bool pinkilledExtraturn = false;

    engine::GameObject *GreenPin1 = nullptr, *GreenPin2 = nullptr, *GreenPin3 = nullptr, *GreenPin4 = nullptr;
    engine::GameObject *BluePin1 = nullptr, *BluePin2 = nullptr, *BluePin3 = nullptr, *BluePin4 = nullptr;
    engine::GameObject *Greenhead = nullptr, *Bluehead = nullptr;
    engine::GameObject *GreenDice = nullptr, *BlueDice = nullptr;
    engine::GameObject *Greenplayer = nullptr, *Blueplayer = nullptr;
    engine::GameObject* LosePanel = nullptr;     // "... WINS" on the devices that did not win
    engine::GameObject* LeftPanel = nullptr;     // the host left, or a roll did not check
    engine::Text* LeftText = nullptr;
    engine::Text* NoticeText = nullptr;          // who dropped, who is back
    float timeLeft = 10;
    // The emoji: the panel of faces this device sends for its seat, and by seat (0 YELLOW, 1 RED,
    // 2 GREEN, 3 BLUE) the bubble beside the seat's plate where a face that seat sent shows.
    engine::GameObject* Emojipanel = nullptr;
    std::array<engine::GameObject*, friends::kSeats> EmojiBubbles{};
    std::array<engine::Image*, friends::kSeats> EmojiInBubbles{};
    std::vector<engine::Sprite> emoji;  // the panel's row, in order
    static constexpr double kEmojiSeconds = 2;

    static constexpr match::SeatPlace kSeats[] = {
        {"YELLOW", {-1.42f, -3.5f, 0}, {-200, -557}, {-420, -560}},
        {"GREEN", {-1.42f, 5.5f, 0}, {-200, 557}, {-420, 550}},
        {"RED", {1.4f, 5.5f, 0}, {200, 557}, {420, 550}},
        {"BLUE", {1.42f, -3.5f, 0}, {200, -557}, {420, -560}},
    };

    engine::Routine ChangeColorToNext() override;
    void OnMouseDown() override;
    // Leaves the match and the room, back to the hub.
    void GoHome();
    void EmojiPanelActive();
    void EmojiPanelDeActive();
    // Sends face `index` of the row for this device's seat, and closes the panel; it shows here
    // when the host has passed it on to every device.
    void send_emoji(int index);

    static MatchFields& fields();
    MatchFields& mode_fields() const override { return fields(); }
    float& turn_timer() override { return timeLeft; }
    void on_token_finished() override {}
    match::SeatTable seat_table() const override { return kSeats; }
    std::vector<match::SeatFields> seat_fields() override;
    // Nothing captures by itself on this board: captures are the match's events.
    const std::string& current_player() const override { return m_nobody; }

    // The screen shows everything the match has said so far.
    bool caught_up() const { return m_queue.empty() && !m_showing; }
    // A tap on a token of `colour`, number `token` (0 to 3).
    void token_tapped(const std::string& colour, int token);

    void start() override;
    void update() override;
    void inspect(engine::Inspector& in) override;
    static void register_class(engine::ClassRegistry& classes);

protected:
    const char* component_name() const override { return "FriendsDice"; }
    double message_seconds() const override { return 2; }
    bool persons_turn() const override { return false; }

private:
    engine::Routine Show();
    engine::Routine ShowEvent(MatchEvent e);
    engine::Routine ShowNotice(std::string text);
    engine::Routine show_emoji(int seat, int index);
    void place_everything();
    void offer_turn();
    void show_record(const std::string& record);
    FriendsSession& session() const;

    std::deque<MatchEvent> m_queue;
    bool m_showing = false;
    bool m_ended = false;
    std::string m_nobody;
    std::uint32_t m_offered_step = ~0u;
    std::array<int, friends::kSeats> m_emoji_shown{};  // by seat: the latest face owns the bubble
};

class FriendsPin : public PinBase {
public:
    // Shows the move by `value` (out of the base on a six), the finish, the capture.
    void show_move(int value);
    void show_finish();
    void show_captured() { Pindied(); }
    // Stands where the match says, at once.
    void place(bool at_home, int square);
    int number() const;  // 0 to 3, from its name ("YellowPin3" is 2)

    void PinClick() override;

protected:
    void on_finish(int) override {}
    void on_walk_end() override {}
    void after_return_home() override {}
};

}  // namespace game::friends
