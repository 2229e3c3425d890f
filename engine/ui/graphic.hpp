#pragma once
// The screen elements that draw: an image and a text. Both sit on an object with a RectTransform
// under a Canvas, and are drawn in hierarchy order (later on top). A picture group draws an element
// and all under it as one picture.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/math.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

class Image : public Behaviour {
public:
    Image() = default;
    explicit Image(Sprite sprite, Color color = {}) : sprite(std::move(sprite)), color(color) {}

    Sprite sprite;
    Color color{};
    FillMethod fill_method = FillMethod::None;
    float fill_amount = 1;  // 0..1 of the fill, clockwise from the top for Radial360
    bool raycast_target = true;
    bool preserve_aspect = false;
    // A picture that points a way (a back arrow): drawn turned left for right where its element
    // is laid out mirrored (engine/ui/rect_transform.hpp). A horizontal fill always is, so that it
    // fills from the right there.
    bool turns_when_mirrored = false;

    bool takes_taps() const override { return raycast_target; }
    void inspect(Inspector& in) override {
        in.field("sprite", sprite.name);
        in.field("fill_amount", fill_amount);
        in.field("raycast_target", raycast_target);
    }
};

class Text : public Behaviour {
public:
    Text() = default;
    explicit Text(std::string text, float font_size = 36, Color color = {}) : text(std::move(text)), font_size(font_size), color(color) {}

    std::string text;
    // What it says in English, when it says a message rather than data (a name, a number): `text`
    // is then its translation, made again when the language changes (engine/ui/translate.hpp)
    // unless the text was set to something else since.
    Message message;
    float font_size = 36;  // canvas units
    Color color{};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // One line only: a text wider than its box ends with an ellipsis ("Player12345678…").
    bool ellipsis = false;
    // With the ellipsis: a text too wide for its box is first drawn smaller, down to this size
    // (canvas units; 0: never smaller), and cut only where even that does not fit.
    float min_font_size = 0;
    bool raycast_target = false;

    // Shows a message in the player's language.
    void show(Message m) {
        message = std::move(m);
        text = message.str();
        m_translated = text;
    }
    // Shows it again in the language of now; false when it shows something else than its message.
    bool retranslate() {
        if (message.empty() || text != m_translated) return false;
        text = message.str();
        m_translated = text;
        return true;
    }

    bool takes_taps() const override { return raycast_target; }
    void inspect(Inspector& in) override { in.field("text", text); }

private:
    std::string m_translated;
};

// An element whose own look and everything under it are drawn as one picture: painted at the
// element's size as if it were not turned, kept, and painted again only when something in it
// changes; the element's turn then turns that one picture (a turning wheel turns one picture a
// frame instead of each of its parts). What lies outside the element's box is not drawn, and
// the edge of what is drawn on nothing comes out a little darker (its smoothing is blended twice).
class PictureGroup : public Behaviour {};

}  // namespace engine
