#pragma once
// The screen controls of the script runner's probe scene (its tests and its fuzz target): a
// canvas "UI" with a button "PlayButton", an input field "NameField", a slider "Volume" and a text
// "Title" reading "Welcome". The probe's fields follow the controls.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace testing_support {

// `Probe` has `count` (taps on the button), `label` (the field's text) and `speed` (the slider).
template <class Probe>
engine::GameObject& add_probe_controls(engine::Scene& s, Probe& probe) {
    using namespace engine;
    GameObject& ui = s.create("UI");
    ui.add<Canvas>();
    ui.add<RectTransform>(RectTransform::Stretch{});
    GameObject& play = ui.add_child("PlayButton");
    play.add<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{200, 100});
    play.add<Image>();
    play.add<Button>().on_click.add([&probe] { probe.count += 1; });
    GameObject& name = ui.add_child("NameField");
    name.add<RectTransform>(Vec2{0.5f, 0.8f}, Vec2{0, 0}, Vec2{400, 80});
    name.add<InputField>().on_value_changed.add([&probe](const std::string& t) { probe.label = t; });
    GameObject& volume = ui.add_child("Volume");
    volume.add<RectTransform>(Vec2{0.5f, 0.2f}, Vec2{0, 0}, Vec2{400, 40});
    volume.add<Slider>().on_value_changed.add([&probe](float v) { probe.speed = v; });
    GameObject& title = ui.add_child("Title");
    title.add<RectTransform>(Vec2{0.5f, 0.95f}, Vec2{0, 0}, Vec2{400, 40});
    title.add<Text>("Welcome");
    return ui;
}

}  // namespace testing_support
