// The keyboard's and the gamepad's focus over a small screen: a grid of buttons, a slider, a
// field, a panel that covers them all when it opens, and two world objects that take the focus
// only now and then (like a match's die and token).
#include "engine/ui/focus.hpp"

#include <gtest/gtest.h>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// Counts its taps: the world objects' stand-in for a die or a token.
struct Tapped : Behaviour {
    int taps = 0;
    void on_tap() override { ++taps; }
};

// The screen, logical units, y down:
//      A (300,200)    B (900,200)    C (1500,200)
//      D (300,600)    volume slider (1000,600)      off: a button that cannot be pressed
//      name field (300,900)          Open (1500,900): opens the panel
// The panel, over everything: Close (960,540). The world: "die" at the world's origin (the
// screen's centre), "token" (number 2) to its right; both take the focus only while allowed.
struct FocusTest : ::testing::Test, testing_support::EngineFixture {
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    std::map<std::string, int> clicks;
    Slider* volume = nullptr;
    InputField* field = nullptr;
    Tapped *die = nullptr, *token = nullptr;
    bool die_allowed = false, token_allowed = false;
    std::vector<std::string> ended;

    static GameObject& element(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = parent.add_child(name);
        o.add<RectTransform>(Vec2{0, 1}, Vec2{at.x, -at.y}, size);
        return o;
    }
    Button& button(GameObject& parent, const std::string& name, Vec2 at) {
        auto& b = element(parent, name, at, {200, 100}).add<Button>();
        b.on_click.add([this, name] { ++clicks[name]; });
        return b;
    }
    GameObject& world_object(Scene& s, const std::string& name, Vec3 at, bool* allowed, Tapped** out) {
        GameObject& o = s.create(name);
        o.transform().set_position(at);
        o.add<SpriteRenderer>(Sprite{"x"}, Vec2{1, 1});
        o.add<Collider>(Vec2{1, 1}, Taps::Receive);
        *out = &o.add<Tapped>();
        auto& f = o.add<Focusable>();
        f.available = [allowed] { return *allowed; };
        return o;
    }

    void SetUp() override {
        load([this](Scene& s) {
            s.create("Camera").add<Camera>(5).transform().set_position({0, 0, -10});
            world_object(s, "die", {0, 0, 0}, &die_allowed, &die).get<Focusable>()->shortcut = Key::Space;
            world_object(s, "token", {3, 0, 0}, &token_allowed, &token).get<Focusable>()->number = 2;
            canvas = &s.create("Canvas");
            canvas->add<Canvas>();
            for (auto [name, at] : std::initializer_list<std::pair<const char*, Vec2>>{
                     {"A", {300, 200}}, {"B", {900, 200}}, {"C", {1500, 200}}, {"D", {300, 600}}, {"Open", {1500, 900}}})
                button(*canvas, name, at);
            button(*canvas, "off", {1500, 600}).interactable = false;
            volume = &element(*canvas, "volume", {1000, 600}, {400, 60}).add<Slider>();
            field = &element(*canvas, "name", {300, 900}, {400, 80}).add<InputField>();
            field->on_end_edit.add([this](const std::string& t) { ended.push_back(t); });
            panel = &canvas->add_child("Panel");
            panel->add<RectTransform>(RectTransform::Stretch{});
            panel->add<Image>();  // takes every tap
            button(*panel, "Close", {960, 540}).on_click.add([this] { panel->set_active(false); });
            panel->set_active(false);
            canvas->child("Open")->get<Button>()->on_click.add([this] { panel->set_active(true); });
        });
        frames(1);
    }

    Focus& focus() { return engine.focus(); }
    std::string focused() {
        GameObject* o = focus().focused();
        return o ? o->name() : "";
    }
    void key(Key k, bool shift = false) {
        engine.input().push_key(KeyPress{k, shift});
        frames(1);
    }
    void number(int n) {
        engine.input().push_key(KeyPress{Key::Number, false, n});
        frames(1);
    }
    void pad(PadButton b) {
        engine.input().push_pad(b);
        frames(1);
    }
    void text(const std::string& t) {
        engine.input().push_text(t);
        frames(1);
    }
};

TEST_F(FocusTest, TabWalksWhatATapCouldReachAndTheFirstKeyOnlyShowsIt) {
    Rect ring;
    EXPECT_FALSE(focus().ring(&ring)) << "nothing shows before a key";
    key(Key::Enter);
    EXPECT_EQ(focused(), "A") << "the first key shows the focus on the first control";
    EXPECT_TRUE(clicks.empty()) << "and presses nothing";
    ASSERT_TRUE(focus().ring(&ring));
    EXPECT_EQ(ring.center().x, 300);
    EXPECT_EQ(ring.center().y, 200);

    // In drawing order, past the button that cannot be pressed, round the end and back.
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        key(Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "D", "Open", "volume", "name", "A"}));
    EXPECT_TRUE(field->focused() == false) << "the field's edit ended when the focus went on";
    ASSERT_EQ(ended.size(), 1u);
    key(Key::Tab, true);
    EXPECT_EQ(focused(), "name");
    key(Key::Tab, true);
    key(Key::Tab, true);
    EXPECT_EQ(focused(), "Open");

    // A press is a tap: Enter and Space alike, and the gamepad's A.
    key(Key::Tab, true);
    key(Key::Tab, true);
    key(Key::Enter);
    key(Key::Space);
    pad(PadButton::A);
    EXPECT_EQ(clicks["C"], 3);

    // A pointer press hides the ring; the next key shows it again where it was.
    engine.input().push_tap({1000, 1050});
    frames(1);
    EXPECT_FALSE(focus().ring(&ring));
    key(Key::Tab);
    EXPECT_EQ(focused(), "C");
    EXPECT_TRUE(focus().ring(&ring));
}

TEST_F(FocusTest, ArrowsAndTheDpadGoToTheNearestInTheirDirection) {
    const struct {
        const char* from;
        Key key;
        const char* to;
    } cases[] = {
        {"A", Key::Right, "B"},      {"B", Key::Right, "C"},     {"C", Key::Right, "C"},  // nothing further
        {"A", Key::Down, "D"},       {"D", Key::Down, "name"},   {"B", Key::Down, "volume"},
        {"volume", Key::Up, "B"},    {"Open", Key::Up, "C"},     {"D", Key::Up, "A"},
        {"name", Key::Right, "name"},  // the field takes Left and Right for its caret
        {"Open", Key::Left, "name"},  // in its row, though the slider is nearer
    };
    for (const auto& c : cases) {
        focus().set(canvas->child(c.from));
        frames(1);
        key(c.key);
        EXPECT_EQ(focused(), c.to) << c.from;
    }
    focus().set(canvas->child("A"));
    pad(PadButton::Right);
    pad(PadButton::Down);
    EXPECT_EQ(focused(), "volume");
}

TEST_F(FocusTest, APanelTakesTheFocusAndGivesItBackToWhatOpenedIt) {
    focus().set(canvas->child("Open"));
    key(Key::Enter);
    ASSERT_TRUE(panel->active_self());
    frames(1);
    EXPECT_EQ(focused(), "Close") << "what is under the panel cannot be reached";
    key(Key::Tab);
    EXPECT_EQ(focused(), "Close") << "the panel's only control";
    key(Key::Enter);
    frames(1);
    EXPECT_EQ(focused(), "Open");
    EXPECT_EQ(clicks["Close"], 1);
}

TEST_F(FocusTest, SlidersMoveByTheirKeysAndAPressLeavesThemWhereTheyAre) {
    volume->set_value(0.5f);
    focus().set(volume->object().parent()->child("volume"));
    frames(1);
    key(Key::Right);
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5f);
    key(Key::Left);
    key(Key::Left);
    EXPECT_NEAR(volume->value(), 0.4f, 1e-5f);
    engine.input().push_move({1190, 600});  // where a press would put the handle
    key(Key::Enter);
    EXPECT_NEAR(volume->value(), 0.4f, 1e-5f);
    EXPECT_EQ(focused(), "volume");
}

// The name field gets the focus's keys while it is edited; Tab, Up and Down still move the focus.
TEST_F(FocusTest, TheFieldEditsWithItsKeysAndTheClipboard) {
    field->set_text_without_notify("Ana");
    focus().set(&field->object());
    frames(1);
    ASSERT_TRUE(field->focused()) << "the focus on a field edits it";
    const struct {
        std::vector<Input::KeyEvent> events;
        std::string text;
        std::size_t caret;
    } steps[] = {
        {{{Input::KeyEvent::Kind::Key, {Key::Home}}, {Input::KeyEvent::Kind::Text, {}, "\xC3\x89"}}, "\xC3\x89" "Ana", 2},
        {{{Input::KeyEvent::Kind::Key, {Key::Right}}, {Input::KeyEvent::Kind::Key, {Key::Backspace}}}, "\xC3\x89na", 2},
        {{{Input::KeyEvent::Kind::Key, {Key::Left}}, {Input::KeyEvent::Kind::Key, {Key::Delete}}}, "na", 0},
        {{{Input::KeyEvent::Kind::Key, {Key::End}}, {Input::KeyEvent::Kind::Text, {}, " b"}}, "na b", 4},
        // Space and the number keys are typed, not pressed.
        {{{Input::KeyEvent::Kind::Key, {Key::Space}}, {Input::KeyEvent::Kind::Key, {Key::Number, false, 3}}}, "na b", 4},
        // A composition shows at the caret but is not the text until it is typed.
        {{{Input::KeyEvent::Kind::Composition, {}, "k"}}, "na b", 4},
        {{{Input::KeyEvent::Kind::Text, {}, "\xE3\x81\x8B"}}, "na b\xE3\x81\x8B", 7},
        // Everything selected and copied, then typed over; the copy pasted back twice.
        {{{Input::KeyEvent::Kind::Key, {Key::SelectAll}}, {Input::KeyEvent::Kind::Key, {Key::Copy}},
          {Input::KeyEvent::Kind::Text, {}, "Z"}},
         "Z", 1},
        {{{Input::KeyEvent::Kind::Key, {Key::Paste}}, {Input::KeyEvent::Kind::Key, {Key::Paste}}},
         "Zna b\xE3\x81\x8Bna b\xE3\x81\x8B", 15},
        {{{Input::KeyEvent::Kind::Key, {Key::SelectAll}}, {Input::KeyEvent::Kind::Key, {Key::Cut}}}, "", 0},
    };
    for (const auto& step : steps) {
        for (const auto& e : step.events) {
            if (e.kind == Input::KeyEvent::Kind::Text) engine.input().push_text(e.text);
            else if (e.kind == Input::KeyEvent::Kind::Composition) engine.input().push_composition(e.text);
            else engine.input().push_key(e.press);
        }
        frames(1);
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(field->caret(), step.caret) << step.text;
    }
    EXPECT_EQ(engine.clipboard().last_text(), "Zna b\xE3\x81\x8Bna b\xE3\x81\x8B") << "the cut went to the clipboard";
    EXPECT_EQ(focused(), "name");

    // A paste's line breaks become spaces; the composition shows inside the text at the caret.
    engine.clipboard().set_text("a\nb\tc");
    key(Key::Paste);
    EXPECT_EQ(field->text(), "a b c");
    key(Key::Home);
    engine.input().push_composition("ka");
    frames(1);
    EXPECT_EQ(field->shown_text(), "kaa b c");
    EXPECT_EQ(field->text(), "a b c");

    // Enter ends the edit and keeps the focus on the field; Enter again edits again; Down leaves.
    key(Key::Enter);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"a b c"}));
    key(Key::Enter);
    EXPECT_TRUE(field->focused());
    key(Key::Up);
    EXPECT_EQ(focused(), "D");
    EXPECT_FALSE(field->focused());

    // A field a tap began to edit is where Tab goes on from.
    engine.input().push_tap({300, 900});
    frames(1);
    ASSERT_TRUE(field->focused());
    key(Key::Tab);
    EXPECT_EQ(focused(), "A");
    EXPECT_FALSE(field->focused());
}

TEST_F(FocusTest, WorldObjectsTakeTheFocusWhenTheyMayAndTheirKeysPressThem) {
    key(Key::Tab);
    ASSERT_EQ(focused(), "A");
    die_allowed = true;
    frames(1);
    EXPECT_EQ(focused(), "die") << "a world object that starts to take the focus takes it";
    key(Key::Enter);
    EXPECT_EQ(die->taps, 1);
    die_allowed = false;
    frames(1);
    EXPECT_EQ(focused(), "") << "gone, it leaves the focus to the next world object";
    token_allowed = true;
    frames(1);
    EXPECT_EQ(focused(), "token");
    key(Key::Space);
    EXPECT_EQ(token->taps, 1) << "the die's shortcut, Space, presses the focus while the die may not be rolled";
    key(Key::Enter);
    EXPECT_EQ(token->taps, 2);

    // The shortcut presses the die wherever the focus is; a number picks its own object.
    die_allowed = true;
    focus().set(canvas->child("B"));
    frames(1);
    key(Key::Space);
    EXPECT_EQ(die->taps, 2);
    EXPECT_EQ(clicks["B"], 0);
    number(2);
    EXPECT_EQ(focused(), "token");
    number(3);
    EXPECT_EQ(focused(), "token") << "no object has 3";

    // Under a panel nothing of the world can be reached: no focus, no shortcut.
    focus().set(canvas->child("Open"));
    key(Key::Enter);
    frames(1);
    EXPECT_EQ(focused(), "Close");
    key(Key::Space);
    EXPECT_EQ(die->taps, 2);
    EXPECT_EQ(clicks["Close"], 1) << "with no shortcut to take it, Space presses the focus";
}

TEST_F(FocusTest, ShortcutsOfControlsAndTheGamepadsButtons) {
    auto& close = *panel->child("Close");
    close.add<Focusable>().shortcut = Key::Back;
    canvas->child("Open")->add<Focusable>().shortcut = Key::Menu;
    frames(1);
    pad(PadButton::Start);
    EXPECT_TRUE(panel->active_self()) << "Start presses the control it is the shortcut of";
    pad(PadButton::B);
    EXPECT_FALSE(panel->active_self()) << "B is the back key, the shortcut of the panel's close";
    EXPECT_EQ(clicks["Open"], 1);
    EXPECT_EQ(clicks["Close"], 1);
}

TEST_F(FocusTest, AFocusOnWhatGoesIsForgotten) {
    focus().set(canvas->child("B"));
    frames(1);
    canvas->child("B")->destroy();
    frames(1);
    EXPECT_NE(focused(), "B");
    load([](Scene& s) { s.create("empty"); }, "Other");
    frames(1);
    EXPECT_EQ(focus().focused(), nullptr);
}

// The mouse wheel moves the scrollbar under the pointer by its handle's share, and nothing else.
TEST_F(FocusTest, TheWheelMovesTheScrollbarUnderThePointer) {
    Scrollbar* bar = &element(*canvas, "bar", {1000, 1000}, {600, 40}).add<Scrollbar>();
    bar->size = 0.25f;
    frames(1);
    const struct {
        Vec2 at;
        float steps, sideways, value;
    } cases[] = {
        {{1000, 1000}, -1, 0, 0.25f},   // down: right
        {{1000, 1000}, -2, 0, 0.75f},
        {{1000, 1000}, 0, -1, 0.5f},    // a sideways wheel to the left
        {{300, 200}, -1, 0, 0.5f},      // over a button: nothing
        {{1000, 1000}, 3, 0, 0.0f},     // up: left, to its end
    };
    for (const auto& c : cases) {
        engine.input().push_wheel({c.at, c.steps, c.sideways});
        frames(1);
        EXPECT_NEAR(bar->value(), c.value, 1e-5f) << c.steps << " " << c.sideways;
    }
    bar->interactable = false;
    engine.input().push_wheel({{1000, 1000}, -1, 0});
    frames(1);
    EXPECT_EQ(bar->value(), 0.0f) << "a scrollbar that only shows where something stands";
}

}  // namespace
