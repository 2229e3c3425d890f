#pragma once
// Paints a frame's draw list (engine/gfx/draw_list.hpp) with an SDL renderer: pictures rasterised
// by cairo at their on-screen size, texts by SDL_ttf (texts of other scripts than Latin and
// right-to-left ones through engine/sdl/text_shaper.hpp), both kept as textures between frames.
//
// A picture is rasterised at the exact pixel size it is shown at, so it is copied pixel for pixel
// (sharp, and the fast path of a software renderer). A picture whose size keeps changing (a
// pulsing marker, a growing prize) is rasterised instead at sizes rounded up to a ladder of steps
// about 9% apart, so it reuses a few textures rather than making one per frame. Fully opaque
// pictures are copied without blending. Textures unused for a few seconds are let go; a resize
// therefore re-makes what is shown at the new size and drops the old ones. A picture name the
// library lacks draws nothing and is logged once.
//
// A paint may cover only a region of the target (what changed since the picture shown, see
// engine/gfx/shown_frame.hpp): the rest is left as it is. Within the region, what nothing shows is
// not drawn: items outside it, and items under a later opaque one (an opaque picture or fill,
// unturned, untinted) are left out before their textures are even made, and so is the ground
// under a full-screen opaque layer. The pixels each paint fills are counted. What the rest of the
// screen may show keeps its textures: an item outside the region, or hidden within it but reaching
// past it, is looked up just as drawing it would, without making anything, unless an opaque item
// in front of it hides all of it.
//
// A Group item's items are painted once into a picture of their own, kept under the group's key
// like a picture under its name, and that picture is copied (turned) like any other; on a software
// renderer's surface it is kept as pixels and copied turned by engine/gfx/turned_copy.hpp, which
// is many times faster than the renderer's own turned copy.
//
// Fitting a text to its box (drawn smaller, cut with an ellipsis, the caret's place in a field)
// measures it with the font; the answers are kept, a bounded number of them, so a screen that
// shows the same texts does not measure them again.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/gfx/shown_frame.hpp"
#include "engine/gfx/viewport.hpp"
#include "engine/sdl/text_shaper.hpp"

namespace engine {

class Painter {
public:
    // `target`: the surface the renderer paints when no texture is its target (a software
    // renderer's), or nullptr. Through it turned groups are copied by the painter's own code.
    // Pictures are looked up in `pictures`, which outlives the painter.
    Painter(const PictureLibrary& pictures, SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Paints the whole target.
    void paint(const DrawList& list, const Viewport& viewport);
    // Paints `region` of the target (clipped to it) and leaves the rest untouched.
    void paint(const DrawList& list, const Viewport& viewport, PixelRect region);
    // The renderer lost its textures (device or target reset): everything is made again on use.
    void forget_textures();
    // Lets go of every texture the last paint did not use (a scene was left, or the screen has
    // stood still for a while: what it shows is kept, what it hides goes).
    void release_unused();
    // True when the last paint drew a picture from a raster of its size ladder although it now
    // stands still: it should be painted once more at its own size (the next paint does so).
    bool settle();

    // Pixels filled by the last paint (copies and fills, each counted where it lands in the clip).
    long long pixels_filled() const { return m_filled; }
    // The raster size a picture shown `pixels` wide (or tall) is drawn from.
    static int raster_size(float pixels);
    std::size_t texture_count() const { return m_pictures.size() + m_texts.size(); }
    // Pictures and texts rasterised into textures since the painter was made.
    std::uint64_t rasterised() const { return m_rasterised; }
    bool has_font() const;
    // The texts the last paint drew cut: taller or wider than their box, or ended with an ellipsis.
    const std::vector<std::string>& cut_texts() const { return m_cut; }
    // The pixel size a text item is drawn at, drawn smaller to fit its box where it must (0 for
    // no text).
    int drawn_px(const DrawItem& item) { return text_of(item, Make::No).px; }

private:
    struct PictureKey {
        std::string name;
        int w, h;
        bool operator==(const PictureKey&) const = default;
    };
    struct TextKey {
        std::string text;
        int px, wrap;
        bool bold;
        TextAlign align;
        bool operator==(const TextKey&) const = default;
    };
    // A measure of a text with the font, kept between paints: the size a line is drawn smaller to
    // (Shrink), the line cut with an ellipsis (Ellipsis), the width of a line (Width), the size a
    // text is drawn smaller to so that its lines fit its box (Box).
    enum class FitKind : std::uint8_t { Shrink, Ellipsis, Width, Box };
    struct FitKey {
        std::string text;
        int px, a, b;  // Shrink: the smallest size and the width; Ellipsis: the width; Box: width, height
        bool bold;
        FitKind kind;
        bool operator==(const FitKey&) const = default;
    };
    struct Fit {
        int value = 0;     // Shrink: the size; Width: the pixels
        std::string line;  // Ellipsis: the line to draw
        std::uint64_t used = 0;
    };
    struct KeyHash {
        std::size_t operator()(const PictureKey& k) const;
        std::size_t operator()(const TextKey& k) const;
        std::size_t operator()(const FitKey& k) const;
    };
    // A picture as the painter keeps it: on a software renderer's surface as premultiplied pixels
    // that the painter's own copies draw (engine/gfx/turned_copy.hpp), with a texture made only
    // for what those do not draw (a tint, a fill, a flip); else as a texture.
    struct PictureTexture {
        mutable SDL_Texture* texture = nullptr;  // nullptr: the library has no such picture, or pixels only
        bool opaque = false;
        std::uint64_t used = 0;
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
    };
    // The size a picture was last asked for, to tell a steady picture from an animated one.
    struct SizeHistory {
        int w = 0, h = 0;
        std::uint64_t changed = 0, animated_until = 0;
    };
    // The texture for `name` over `dst`; with Make::No only an existing one (nullptr if none).
    enum class Make { Yes, No };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int line_skip = 0;
        std::uint64_t used = 0;
    };
    // A text item as it is drawn: the texture it is copied from, and the size it is set in.
    struct ShownText {
        const TextTexture* texture = nullptr;
        int px = 0;               // 0: the item shows no text
        std::string_view line;    // EditText: the part of the text around the caret
        std::size_t caret = 0;    // EditText: the caret's byte offset within `line`
        bool shortened = false;   // Text: only a start of it is drawn
    };
    // One face per style, set to the size of the text at hand (texts are rendered once and kept).
    struct FontFace {
        TTF_Font* font = nullptr;
        int px = 0;
        bool failed = false;
    };

    SDL_Texture* white();
    // The texture of a picture shown over `dst` pixels, or nullptr.
    const PictureTexture* picture_for(const std::string& name, const Rect& dst, Make make = Make::Yes);
    const PictureTexture* picture(const std::string& name, int w, int h, Make make = Make::Yes);
    PictureTexture rasterise(const std::string& name, int w, int h);
    // wrap: the width at which lines break (0: only at line breaks).
    const TextTexture* text(std::string_view text, int px, bool bold, int wrap, TextAlign align, Make make = Make::Yes);
    // The texture a text item (Text, Label, EditText, Toast) is drawn from, found just as drawing
    // it finds it; with Make::No nothing is made. Drawing and the check of what is still in use
    // both ask here, so they always agree.
    ShownText text_of(const DrawItem& item, Make make);
    // The dark box behind a toast whose text is `t`.
    Rect toast_box(const DrawItem& item, const TextTexture& t) const;
    // Marks the textures an item is drawn from as in use, making none.
    void keep(const DrawItem& item);
    // The part of a text that a box of width x height pixels can show (see text_fit.hpp).
    std::string_view fitting(std::string_view text, int px, bool bold, float width, float height);
    TTF_Font* font(int px, bool bold);
    // One line of `s` that fits `width` pixels: all of it, or its longest start and an ellipsis.
    const std::string& fit_line(std::string_view s, int px, bool bold, int width);
    // The size for one line of `s` in `width` pixels: `px`, or the largest size down to `min_px` at
    // which the whole line fits (`min_px` when none does).
    int shrunk_size(std::string_view s, int px, int min_px, bool bold, int width);
    // The width of one line of `s` in pixels.
    int line_width(std::string_view s, int px, bool bold);
    // The size for `s` broken into lines of `width` pixels in a box `height` high: `px`, or the
    // largest size down to kSmallestFit of it at which its lines fit (that when none does).
    int boxed_size(std::string_view s, int px, bool bold, int width, int height, TextAlign align);
    // A text rasterised white: its lines broken at `wrap` pixels (0: only at line breaks).
    SDL_Surface* render(const std::string& clean, int px, bool bold, int wrap, TextAlign align, int* line_skip);
    // The same, measured now: with the Latin font, or with the shaper when `s` needs it.
    int measure(const std::string& s, TTF_Font* latin, int px, bool bold);
    // The kept measure of `s`, worked out by `work(Fit&)` when there is none.
    template <class Work>
    const Fit& measured(FitKind kind, std::string_view s, int px, int a, int b, bool bold, Work work);

    // One item that shows, with its picture when it has one.
    struct Planned {
        const DrawItem* item;
        const PictureTexture* picture;
    };
    // What shows of `list` inside `clip` (a part of `screen`), back to front, into m_plan; true when
    // an opaque item covers the whole clip (so the ground needs no fill).
    bool plan(const DrawList& list, const Viewport& vp, PixelRect clip, PixelRect screen);
    // What the ground under the items is: the list's background, or nothing (a group's picture).
    enum class Ground { Background, Clear };
    // Paints `region` of the current target (see paint()), in the frame already counted.
    void paint_region(const DrawList& list, const Viewport& vp, PixelRect region, Ground ground);
    // The pictures of the groups that show in `region` and have none yet are painted (each into a
    // texture of its own, kept like a picture under its key).
    void make_groups(const DrawList& list, const Viewport& vp, PixelRect region);
    static std::string group_name(const DrawItem& item);
    // A group's picture, or nullptr when it has none.
    const PictureTexture* group_picture(const DrawItem& item);
    // Counts the pixels of `r` inside the clip.
    void count(float x, float y, float w, float h);

    void draw_picture(const DrawItem& item, SDL_Texture* texture, bool opaque = false);
    // A picture item: by the painter's own copies where they can, else by the renderer.
    void draw_picture(const DrawItem& item, const PictureTexture& picture);
    // The picture's texture, made from its pixels when it has none yet.
    SDL_Texture* texture_of(const PictureTexture& picture);
    void draw_group(const DrawItem& item, const PictureTexture& picture);
    void draw_text(const DrawItem& item);
    void draw_label(const DrawItem& item);
    void draw_edit_text(const DrawItem& item);
    void draw_toast(const DrawItem& item);
    // Draws the part of a text texture at (x, y) that lies inside `box`, pixel for pixel.
    void blit_clipped(const TextTexture& t, int x, int y, Rect box, Color color, const DrawItem& item);
    void evict();

    const PictureLibrary& m_library;
    SDL_Renderer* m_renderer;
    SDL_Surface* m_target = nullptr;  // a 32-bit RGB surface the turned copy can paint, or nullptr
    bool m_ttf = false;
    std::uint64_t m_frame = 0;
    SDL_Texture* m_white = nullptr;
    std::unordered_map<PictureKey, PictureTexture, KeyHash> m_pictures;
    std::unordered_map<std::string, SizeHistory> m_sizes;
    std::unordered_map<TextKey, TextTexture, KeyHash> m_texts;
    std::unordered_map<FitKey, Fit, KeyHash> m_fits;
    std::uint64_t m_rasterised = 0;
    FontFace m_faces[2];  // regular, bold
    std::unique_ptr<TextShaper> m_shaper;
    std::set<std::string> m_missing;
    // Reused lookup keys and buffers, so a steady frame does not allocate.
    PictureKey m_picture_probe;
    TextKey m_text_probe;
    FitKey m_fit_probe;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<Planned> m_plan;
    DrawList m_group;  // a group's items while its picture is painted
    std::vector<PixelRect> m_covers;  // what the planned opaque items paint in the clip
    std::vector<PixelRect> m_hiders;  // and on the whole screen
    std::vector<SizeHistory*> m_laddered;  // pictures the last paint drew from a ladder raster
    PixelRect m_clip;
    long long m_filled = 0;
    std::vector<std::string> m_cut;
};

}  // namespace engine
