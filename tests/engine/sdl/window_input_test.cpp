// The window's input as the system sends it, pushed into SDL's queue: keys become the game's keys
// (Alt+Enter and F11 switch full screen instead), the wheel's notches arrive where the pointer is,
// an input method's composition reaches the field being edited, and a gamepad plugged in while the
// game runs (SDL's virtual joystick) moves and presses, and is let go when it is pulled out. The
// window opens where the settings kept it, moved onto the display; a driver that shows nothing
// is refused when the window must be seen. SDL's dummy video driver stands in for a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

using namespace engine;

namespace {

// What reached the engine's input in each frame.
struct Recorder : Behaviour {
    std::vector<Input::KeyEvent> keys;
    std::vector<WheelEvent> wheels;
    int backs = 0;
    void update() override {
        const Input& in = engine().input();
        keys.insert(keys.end(), in.key_events().begin(), in.key_events().end());
        wheels.insert(wheels.end(), in.wheel_events().begin(), in.wheel_events().end());
        backs += in.back_pressed();
    }
};

struct WindowInputTest : ::testing::Test, testing_support::EngineFixture {
    std::unique_ptr<Backend> window;
    Recorder* recorder = nullptr;
    InputField* field = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        load([this](Scene& s) {
            recorder = &s.create("Recorder").add<Recorder>();
            GameObject& canvas = s.create("Canvas");
            canvas.add<Canvas>();
            GameObject& o = canvas.add_child("field");
            o.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{600, 80});
            field = &o.add<InputField>();
        });
    }
    void TearDown() override {
        engine.set_draw_callback(nullptr);
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    bool open(BackendOptions options = {}) {
        window = make_window_backend(options);
        if (!window || !window->open(engine)) return false;
        engine.set_draw_callback([this] { window->draw(); });
        return true;
    }
    void frame() {
        ASSERT_TRUE(window->pump());
        engine.frame(kFrame);
        window->present();
    }
    void push_key(SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowInputTest, KeysBecomeTheGamesKeysAndAltEnterSwitchesFullScreen) {
    if (!open()) GTEST_SKIP() << "SDL has no dummy video driver here";
    frame();
    const struct {
        SDL_Keycode code;
        Uint16 mod;
        bool repeat;
        std::optional<KeyPress> press;  // nothing: no key of the game's
    } cases[] = {
        {SDLK_TAB, KMOD_NONE, false, KeyPress{Key::Tab}},
        {SDLK_TAB, KMOD_LSHIFT, false, KeyPress{Key::Tab, true}},
        {SDLK_UP, KMOD_NONE, false, KeyPress{Key::Up}},
        {SDLK_LEFT, KMOD_NONE, true, KeyPress{Key::Left}},  // an arrow held repeats
        {SDLK_RETURN, KMOD_NONE, false, KeyPress{Key::Enter}},
        {SDLK_RETURN, KMOD_NONE, true, std::nullopt},  // a press does not
        {SDLK_KP_ENTER, KMOD_NONE, false, KeyPress{Key::Enter}},
        {SDLK_SPACE, KMOD_NONE, false, KeyPress{Key::Space}},
        {SDLK_3, KMOD_NONE, false, KeyPress{Key::Number, false, 3}},
        {SDLK_KP_4, KMOD_NONE, false, KeyPress{Key::Number, false, 4}},
        {SDLK_a, KMOD_LCTRL, false, KeyPress{Key::SelectAll}},
        {SDLK_v, KMOD_RCTRL, false, KeyPress{Key::Paste}},
        {SDLK_v, KMOD_NONE, false, std::nullopt},
        {SDLK_BACKSPACE, KMOD_NONE, true, KeyPress{Key::Backspace}},
        {SDLK_F4, KMOD_LALT, false, std::nullopt},
    };
    for (const auto& c : cases) {
        recorder->keys.clear();
        push_key(c.code, c.mod, c.repeat);
        frame();
        if (!c.press) {
            EXPECT_TRUE(recorder->keys.empty()) << SDL_GetKeyName(c.code);
            continue;
        }
        ASSERT_EQ(recorder->keys.size(), 1u) << SDL_GetKeyName(c.code);
        const KeyPress& got = recorder->keys[0].press;
        EXPECT_EQ(got.key, c.press->key) << SDL_GetKeyName(c.code);
        EXPECT_EQ(got.shift, c.press->shift) << SDL_GetKeyName(c.code);
        EXPECT_EQ(got.number, c.press->number) << SDL_GetKeyName(c.code);
    }
    push_key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(recorder->backs, 1);

    recorder->keys.clear();
    ASSERT_FALSE(window->window_place()->fullscreen);
    push_key(SDLK_RETURN, KMOD_LALT);
    frame();
    EXPECT_TRUE(window->window_place()->fullscreen) << "Alt+Enter";
    push_key(SDLK_F11);
    frame();
    EXPECT_FALSE(window->window_place()->fullscreen) << "F11";
    EXPECT_TRUE(recorder->keys.empty()) << "neither is a key of the game's";
}

TEST_F(WindowInputTest, TheWheelAndAnInputMethodReachTheGame) {
    if (!open()) GTEST_SKIP() << "SDL has no dummy video driver here";
    field->focus();
    frame();  // drawn focused: from the next frame on the window takes typed text
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = -1.5f;
    e.wheel.preciseX = 0.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    SDL_strlcpy(edit.edit.text, "ka", sizeof edit.edit.text);
    ASSERT_EQ(SDL_PushEvent(&edit), 1);
    frame();
    ASSERT_EQ(recorder->wheels.size(), 2u);
    EXPECT_EQ(recorder->wheels[0].steps, -1.5f);
    EXPECT_EQ(recorder->wheels[0].sideways, 0.5f);
    EXPECT_EQ(recorder->wheels[1].steps, 1.5f) << "a flipped wheel turns the other way";
    EXPECT_EQ(field->composition(), "ka");
    EXPECT_EQ(field->text(), "");

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "\xE3\x81\x8B", sizeof typed.text.text);
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
    frame();
    EXPECT_EQ(field->text(), "\xE3\x81\x8B");
    EXPECT_EQ(field->composition(), "");
}

TEST_F(WindowInputTest, AGamepadPluggedInMovesAndPressesUntilItIsPulledOut) {
    // The dummy driver's window never has the keyboard's focus, where a gamepad's buttons go.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    if (!open()) GTEST_SKIP() << "SDL has no dummy video driver here";
    frame();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    frame();
    frame();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps a virtual game controller itself";

    auto press = [&](int button) {
        SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
        frame();
        SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
        frame();
    };
    auto stick_to = [&](int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, axis, value);
        frame();
    };
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_B);
    press(SDL_CONTROLLER_BUTTON_X);  // not one of the game's
    stick_to(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // pushed right: once
    stick_to(SDL_CONTROLLER_AXIS_LEFTX, 25000);
    stick_to(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // not back near the middle yet
    stick_to(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    stick_to(SDL_CONTROLLER_AXIS_LEFTX, 0);
    stick_to(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // up
    std::vector<Key> keys;
    for (const auto& k : recorder->keys) keys.push_back(k.press.key);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Enter, Key::Down, Key::Menu, Key::Right, Key::Up}));
    EXPECT_EQ(recorder->backs, 1);

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    frame();
    frame();
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    EXPECT_EQ(SDL_NumJoysticks(), 0);
}

TEST_F(WindowInputTest, TheWindowOpensWhereItWasKeptOnADisplayThatExists) {
    // The dummy driver's one display is 1024x768.
    const struct {
        const char* what;
        WindowPlace kept;
        WindowPlace opened;
    } cases[] = {
        {"in a window", {{100, 50, 800, 450}, false}, {{100, 50, 800, 450}, false}},
        {"off the display and larger", {{3000, -900, 1600, 900}, false}, {{0, 0, 1024, 768}, false}},
        {"full screen, with its place in a window", {{30, 40, 640, 360}, true}, {{30, 40, 640, 360}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!open(BackendOptions{.place = c.kept})) GTEST_SKIP() << "SDL has no dummy video driver here";
        frame();
        ASSERT_TRUE(window->window_place());
        EXPECT_EQ(*window->window_place(), c.opened) << window->window_place()->rect.x << "," << window->window_place()->rect.y
                                                     << " " << window->window_place()->rect.w << "x"
                                                     << window->window_place()->rect.h;
        engine.set_draw_callback(nullptr);
        window.reset();
    }
    // A window that must be seen does not open on a driver that shows nothing, and says why.
    window = make_window_backend(BackendOptions{.needs_display = true});
    EXPECT_FALSE(window->open(engine));
    EXPECT_EQ(window->open_error(), "no display: SDL's \"dummy\" video driver shows nothing on a screen");
}

}  // namespace
