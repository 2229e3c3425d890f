#pragma once
// Walks the loaded scenes once per frame and lists what to paint, in order:
//   1. the world through the main camera: sprites and particle effects by sorting order (higher on
//      top; equal orders in hierarchy order), then world text labels
//   2. every canvas by sort order (equal orders in hierarchy order), each element in hierarchy
//      order: its image, its text, then the look of its control (slider, input field, scrollbar);
//      an element with a PictureGroup and all under it as one Group item
//   3. the keyboard's focus ring, while the focus shows (engine/ui/focus.hpp)
//   4. the toast on screen, near the bottom or where the screen placed toasts
// Its vectors are kept between frames, so a steady scene builds its list without allocating.

#include <vector>

#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/viewport.hpp"

namespace engine {

class Engine;
class GameObject;
class Behaviour;
class Canvas;
class Camera;
class Text;

class SceneDrawer {
public:
    void build(Engine& engine, const Viewport& viewport, DrawList& out);
    // Picture groups as one Group item each (what is painted), or as their parts one by one, like
    // any other element (what a check of the layout looks at).
    enum class Groups { AsOnePicture, AsTheirParts };
    void set_groups(Groups groups) { m_groups = groups; }
    // An input field was focused in the last built frame: the window should take typed text.
    bool text_input_wanted() const { return m_text_input; }
    // The real time at which the last built frame's list changes by itself, without any change in
    // the scene (a pressed button's look ends, a caret blinks, the toast fades); infinity when it
    // does not.
    double changes_at() const { return m_changes_at; }
    // Where that field is, in pixels: the input method shows its choices by it.
    Rect text_input_box() const { return m_text_box; }

    // The screen placement of a canvas element: a similarity (scale k, rotation by `degrees`
    // clockwise on screen, then a shift) from the unrotated logical rectangles of RectTransform.
    struct Placement {
        float k = 1, degrees = 0, cos = 1, sin = 0;
        Vec2 shift{};
        Vec2 apply(Vec2 p) const { return {k * (cos * p.x - sin * p.y) + shift.x, k * (sin * p.x + cos * p.y) + shift.y}; }
        // This placement followed, inside, by a turn of `degrees` and a scale `k` about `centre`.
        Placement then(float degrees, float k, Vec2 centre) const;
    };

private:
    // Sorted by order, then by `seq` (hierarchy order): std::sort on a total order, which unlike
    // a stable sort needs no buffer.
    struct WorldEntry {
        int order, seq;
        Behaviour* component;
    };
    struct CanvasEntry {
        int order, seq;
        Canvas* canvas;
    };
    void build_world(Engine& engine, const Viewport& viewport, DrawList& out);
    void build_canvas(Engine& engine, const Viewport& viewport, GameObject& root, DrawList& out);
    void build_element(Engine& engine, const Viewport& viewport, GameObject& object, const Placement& place,
                       DrawList& out);
    void build_focus(Engine& engine, const Viewport& viewport, DrawList& out);
    void build_toast(Engine& engine, const Viewport& viewport, DrawList& out);

    std::vector<WorldEntry> m_world;
    std::vector<Text*> m_labels;
    std::vector<CanvasEntry> m_canvases;
    DrawList m_group;  // a picture group's items while they are listed
    Groups m_groups = Groups::AsOnePicture;
    bool m_text_input = false;
    double m_changes_at = 0;
    Rect m_text_box{};
};

}  // namespace engine
