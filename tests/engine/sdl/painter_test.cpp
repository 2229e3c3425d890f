// Pixels of the offscreen backend: fills, texts that stay in their boxes, any bytes as text,
// missing pictures, the bars around the logical screen and the raster size ladder; the textures
// kept for what shows outside a paint's region, and fitted texts drawn alike by any painter.
#include "engine/sdl/painter.hpp"

#include <SDL.h>

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"
#include "support/engine_fixture.hpp"
#include "support/screen_pixels.hpp"

using namespace engine;

namespace {

using testing_support::Pixels;

int red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int green(std::uint32_t p) { return (p >> 8) & 0xFF; }
int blue(std::uint32_t p) { return p & 0xFF; }
bool is_red(std::uint32_t p) { return red(p) > 200 && green(p) < 60 && blue(p) < 60; }
bool is_black(std::uint32_t p) { return red(p) < 8 && green(p) < 8 && blue(p) < 8; }
bool is_bright(std::uint32_t p) { return red(p) > 60 || green(p) > 60 || blue(p) > 60; }

// The rightmost column with a bright pixel, or -1.
int rightmost(const Pixels& p) {
    for (int x = p.w - 1; x >= 0; --x)
        if (p.count(x, 0, x + 1, p.h, is_bright) > 0) return x;
    return -1;
}

struct OffscreenTest : ::testing::Test, testing_support::EngineFixture {
    std::unique_ptr<Backend> backend;
    std::string shot = (std::filesystem::temp_directory_path() / ("painter_test_" + std::to_string(getpid()) + ".png")).string();

    OffscreenTest() {
        engine.pictures().add("test/red", [](cairo_t* cr, int, int) {
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_paint(cr);
        });
    }
    void open(int w, int h) {
        backend = make_offscreen_backend(w, h);
        ASSERT_TRUE(backend && backend->open(engine));
    }
    void TearDown() override { std::filesystem::remove(shot); }

    Pixels capture() { return testing_support::capture(*backend, shot); }

    // A bold white name in a 300x60 box with the ellipsis, in the middle of a 1920x1080 frame.
    Text* name_plate() {
        Text* name = nullptr;
        load([&](Scene& s) {
            name = &element(s, {}, {300, 60}).add<Text>("", 36.0f, Color{1, 1, 1, 1});
            name->bold = true;
            name->ellipsis = true;
        });
        open(1920, 1080);
        return name;
    }

    // A canvas with one element; returns the element's object.
    GameObject& element(Scene& s, Vec2 anchored, Vec2 size) {
        GameObject* canvas = s.find("Canvas");
        if (!canvas) {
            canvas = &s.create("Canvas");
            canvas->add<Canvas>();
        }
        GameObject& o = canvas->add_child("element" + std::to_string(canvas->child_count()));
        o.add<RectTransform>(Vec2{0.5f, 0.5f}, anchored, size);
        return o;
    }
};

// The turn timer's ring: a square image cut clockwise from the top. Logical 1920x1080 at 480x270:
// a 800x800 element is 200x200 pixels around the centre (240, 135).
TEST_F(OffscreenTest, RadialFillCoversQuadrantsClockwiseFromTheTop) {
    Image* img = nullptr;
    load([&](Scene& s) {
        img = &element(s, {}, {800, 800}).add<Image>(Sprite{"test/red"});
        img->fill_method = FillMethod::Radial360;
    });
    open(480, 270);
    struct Case {
        float fill;
        // Share of red pixels in the quadrants top-right, bottom-right, bottom-left, top-left.
        float tr, br, bl, tl;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {0.25f, 1, 0, 0, 0},
        {0.5f, 1, 1, 0, 0},
        {0.625f, 1, 1, 0.5f, 0},
        {1, 1, 1, 1, 1},
    };
    const int cx = 240, cy = 135, r = 100, area = r * r;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill);
        img->fill_amount = c.fill;
        Pixels p = capture();
        auto share = [&](int x0, int y0) { return p.count(x0, y0, x0 + r, y0 + r, is_red) / float(area); };
        EXPECT_NEAR(share(cx, cy - r), c.tr, 0.03f);
        EXPECT_NEAR(share(cx, cy), c.br, 0.03f);
        EXPECT_NEAR(share(cx - r, cy), c.bl, 0.03f);
        EXPECT_NEAR(share(cx - r, cy - r), c.tl, 0.03f);
        // Nothing outside the element.
        int outside = p.count(0, 0, p.w, p.h, is_red) - p.count(cx - r, cy - r, cx + r, cy + r, is_red);
        EXPECT_EQ(outside, 0);
    }
    // An eighth past the half fills the bottom-left quadrant's lower (first swept) triangle.
    img->fill_amount = 0.625f;
    Pixels p = capture();
    EXPECT_TRUE(is_red(p.at(cx - 60, cy + 90)));
    EXPECT_FALSE(is_red(p.at(cx - 90, cy + 10)));
}

TEST_F(OffscreenTest, HorizontalFillCutsFromTheLeft) {
    Image* img = nullptr;
    load([&](Scene& s) {
        img = &element(s, {}, {800, 400}).add<Image>(Sprite{"test/red"});
        img->fill_method = FillMethod::Horizontal;
        img->fill_amount = 0.25f;
    });
    open(480, 270);
    Pixels p = capture();
    // 200x100 pixels from x = 140: the left 50 columns are filled.
    EXPECT_NEAR(p.count(140, 85, 190, 185, is_red), 50 * 100, 200);
    EXPECT_EQ(p.count(192, 0, 480, 270, is_red), 0);
}

TEST_F(OffscreenTest, LongTextsStayInTheirBox) {
    GameObject* box = nullptr;
    load([&](Scene& s) {
        box = &element(s, {}, {600, 120});
        Text& t = box->add<Text>("A very long line of text that cannot possibly fit inside this small box and must be cut "
                                 "instead of running over the panels around it, again and again and again",
                                 60.0f, Color{1, 1, 1, 1});
        t.bold = true;
    });
    open(960, 540);
    Pixels p = capture();
    // The box: 300x60 pixels around (480, 270).
    int x0 = 480 - 150, y0 = 270 - 30, x1 = 480 + 150, y1 = 270 + 30;
    int inside = p.count(x0, y0, x1, y1, is_bright);
    int all = p.count(0, 0, p.w, p.h, is_bright);
    EXPECT_GT(inside, 300) << "the text is drawn";
    EXPECT_EQ(all, inside) << "no pixel of the text outside its box";

    // Each alignment stays inside too.
    for (TextAlign a : {TextAlign::Left, TextAlign::Right}) {
        box->get<Text>()->align = a;
        Pixels q = capture();
        EXPECT_EQ(q.count(0, 0, q.w, q.h, is_bright), q.count(x0, y0, x1, y1, is_bright));
    }
}

// A name too long for its plate ends with an ellipsis on one line; a name that fits is drawn whole.
TEST_F(OffscreenTest, AnEllipsisEndsATextThatDoesNotFit) {
    Text* name = name_plate();
    const int x0 = 960 - 150, y0 = 540 - 30, x1 = 960 + 150, y1 = 540 + 30;

    name->text = "PlayerABCDEFGHIJKLMNOP";
    Pixels cut = capture();
    EXPECT_EQ(cut.count(0, 0, cut.w, cut.h, is_bright), cut.count(x0, y0, x1, y1, is_bright)) << "inside its box";
    int right = rightmost(cut);
    EXPECT_GT(right, x1 - 40) << "the line runs up to the box's edge";
    // Its last glyph is the ellipsis: dots on the baseline, nothing in the upper half of the line.
    EXPECT_EQ(cut.count(right - 8, y0, right + 1, 540 - 4, is_bright), 0);
    EXPECT_GT(cut.count(right - 8, 540, right + 1, y1, is_bright), 0);

    name->ellipsis = false;  // without it the long name would break into lines, showing only the first
    Pixels wrapped = capture();
    EXPECT_GT(wrapped.count(rightmost(wrapped) - 8, y0, rightmost(wrapped) + 1, 540 - 4, is_bright), 0);

    name->text = "Ann";
    Pixels whole = capture();
    name->ellipsis = true;
    Pixels whole_too = capture();
    EXPECT_EQ(whole.argb, whole_too.argb) << "a name that fits is drawn as it is";
}

// With a smallest size, a text too wide for its box is drawn smaller until it fits whole, and cut
// with the ellipsis only when even that size is too wide; a text that fits is drawn as it is.
TEST_F(OffscreenTest, ATextTooWideIsDrawnSmallerBeforeItIsCut) {
    Text* name = name_plate();
    const int x0 = 960 - 150, y0 = 540 - 30, x1 = 960 + 150, y1 = 540 + 30;
    // The ellipsis is dots on the baseline: nothing in the upper half of the line's last glyph.
    auto ends_with_ellipsis = [&](const Pixels& p) {
        int right = rightmost(p);
        return p.count(right - 8, y0, right + 1, 540 - 4, is_bright) == 0;
    };
    struct Case {
        std::string text;
        float min_font_size;
        bool cut;
    };
    const Case cases[] = {
        {std::string(10, 'W'), 0, true},    // too wide at 36
        {std::string(10, 'W'), 24, false},  // fits at a size between 24 and 36
        {std::string(20, 'W'), 24, true},   // too wide even at 24
        {"Ann", 24, false},
    };
    for (const Case& c : cases) {
        name->text = c.text;
        name->min_font_size = c.min_font_size;
        Pixels p = capture();
        EXPECT_EQ(p.count(0, 0, p.w, p.h, is_bright), p.count(x0, y0, x1, y1, is_bright)) << c.text << ": inside its box";
        EXPECT_EQ(ends_with_ellipsis(p), c.cut) << c.text << " down to " << c.min_font_size;
        if (c.text == "Ann") {
            name->min_font_size = 0;
            EXPECT_EQ(capture().argb, p.argb) << "a text that fits is not made smaller";
        }
    }
}

// A text larger than its box (a translation longer than the English) is drawn smaller until it
// fits whole, down to 55 % of its size; past that it is cut, and the paint says which texts it cut.
TEST_F(OffscreenTest, ATextLargerThanItsBoxIsDrawnSmallerAndOneCutIsTold) {
    Text* text = nullptr;
    load([&](Scene& s) { text = &element(s, {}, {600, 120}).add<Text>("", 60.0f, Color{1, 1, 1, 1}); });
    open(960, 540);
    const int x0 = 480 - 150, y0 = 270 - 30, x1 = 480 + 150, y1 = 270 + 30;
    const struct {
        const char* text;
        bool ellipsis;
        bool cut;
    } cases[] = {
        {"PLAY", false, false},
        {"RÉCOMPENSES DU JOUR", false, false},               // one line, smaller
        {"Revenez demain pour un autre tour gratuit !", false, false},  // two lines, smaller
        {"Une phrase bien trop longue pour cette petite boîte, même écrite en tout petit, "
         "car elle continue encore et encore",
         false, true},
        {"RÉCOMPENSES DU JOUR", true, true},  // a name plate cuts with its ellipsis instead
    };
    for (const auto& c : cases) {
        text->text = c.text;
        text->ellipsis = c.ellipsis;
        frames(1);
        Pixels p = capture();
        EXPECT_GT(p.count(x0, y0, x1, y1, is_bright), 100) << c.text;
        EXPECT_EQ(p.count(0, 0, p.w, p.h, is_bright), p.count(x0, y0, x1, y1, is_bright)) << c.text << ": inside its box";
        const auto& cut = backend->draw_stats().cut_texts;
        EXPECT_EQ(!cut.empty(), c.cut) << c.text;
        if (c.cut && !cut.empty()) {
            EXPECT_EQ(cut.front(), c.text);
        }
    }
}

// An input field's line too wide for the field is drawn smaller, down to its smallest size, rather
// than running past its right edge; without a smallest size it is cut at the edge.
TEST_F(OffscreenTest, AnInputFieldsLineTooWideIsDrawnSmaller) {
    InputField* field = nullptr;
    load([&](Scene& s) {
        field = &element(s, {}, {640, 96}).add<InputField>();
        field->font_size = 44;
        field->text_color = {1, 1, 1, 1};
    });
    open(1920, 1080);
    field->set_text_without_notify(std::string(20, 'W'));
    const int right_edge = 960 + 320 - 22;  // the field's line ends half a font size from its edge
    EXPECT_GE(rightmost(capture()), right_edge - 2) << "cut at the edge";
    field->min_font_size = 28;
    Pixels p = capture();
    EXPECT_LT(rightmost(p), right_edge - 2) << "whole, short of the edge";
    EXPECT_GT(rightmost(p), 960) << "and not made smaller than it needs";
}

TEST_F(OffscreenTest, AnyBytesAsTextDrawWithoutCrashing) {
    Text* text = nullptr;
    load([&](Scene& s) { text = &element(s, {}, {1600, 300}).add<Text>("", 80.0f); });
    open(480, 270);
    const std::string samples[] = {
        "\xFF\xFE\xFD",                      // never valid
        "Na\xC3\xAFve caf\xC3\xA9 \xE2\x82\xAC",  // valid accents
        "cut \xE2\x82",                      // a sequence cut short
        std::string("nul\0inside", 10),
        "\xF0\x9F\x8E\xB2 \xE4\xB8\xAD\xE6\x96\x87",  // a glyph the font may lack, CJK
        "\xED\xA0\x80 surrogate",
        std::string(4000, 'W'),
    };
    for (const std::string& s : samples) {
        text->text = s;
        Pixels p = capture();
        EXPECT_GT(p.count(0, 0, p.w, p.h, is_bright), 0) << "something is shown";
    }
}

// A text of any length costs only what its box can show: it is cut before it is rasterised, and
// shows exactly what its first part shows.
TEST_F(OffscreenTest, AHugeTextDrawsQuicklyAndShowsWhatItsBeginningShows) {
    Text* text = nullptr;
    load([&](Scene& s) { text = &element(s, {}, {600, 160}).add<Text>("", 40.0f); });
    open(960, 540);
    std::string huge;
    while (huge.size() < 4'000'000) huge += "Wide words \xC3\xA9t\xC3\xA9 and more ";
    text->text = huge.substr(0, 300);  // more than the box shows, less than the cut keeps
    Pixels beginning = capture();
    text->text = huge;
    Pixels whole = capture();
    EXPECT_GT(whole.count(0, 0, whole.w, whole.h, is_bright), 300);
    EXPECT_EQ(whole.argb, beginning.argb);
}

TEST_F(OffscreenTest, MissingPictureDrawsNothingAndIsLoggedOnce) {
    load([&](Scene& s) {
        element(s, {-400, 0}, {300, 300}).add<Image>(Sprite{"test/no-such-picture"});
        element(s, {400, 0}, {300, 300}).add<Image>(Sprite{"test/red"});
    });
    open(480, 270);
    Log::instance().clear_history();
    capture();
    Pixels p = capture();
    EXPECT_EQ(p.count(0, 0, 240, 270, is_bright), 0);
    EXPECT_GT(p.count(240, 0, 480, 270, is_red), 0);
    int lines = 0;
    for (const std::string& l : Log::instance().lines()) lines += l.find("test/no-such-picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(OffscreenTest, BarsAroundTheLogicalScreenStayBlack) {
    load([&](Scene& s) {
        s.create("Camera").add<Camera>(5.0f).set_background({0, 0, 1, 1});
        // A sprite far larger than the screen still ends at its edges.
        s.create("big").add<SpriteRenderer>(Sprite{"test/red"}, Vec2{100, 100});
    });
    open(400, 400);  // 400x225 screen with 87/88-pixel bars above and below
    Pixels p = capture();
    EXPECT_EQ(p.count(0, 0, 400, 87, is_black), 400 * 87);
    EXPECT_EQ(p.count(0, 313, 400, 400, is_black), 400 * 87);
    EXPECT_EQ(p.count(0, 89, 400, 311, is_red), 400 * 222);
}

TEST_F(OffscreenTest, ToastShowsNearTheBottom) {
    load([](Scene&) {});
    open(480, 270);
    engine.toasts().show("Not enough coins");
    frames(30);
    Pixels p = capture();
    EXPECT_GT(p.count(0, 200, 480, 270, is_bright), 50);
    EXPECT_EQ(p.count(0, 0, 480, 180, is_bright), 0);
}

// A frame is painted only where it changed, and what it paints there is what a whole paint shows.
TEST_F(OffscreenTest, AChangedPartIsPaintedAsTheWholeFrameWouldBeAndAnUnchangedFrameNotAtAll) {
    engine.pictures().add("test/disc", [](cairo_t* cr, int w, int h) {
        cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.2, 0.4, 1, 0.8);
        cairo_fill(cr);
    });
    GameObject* disc = nullptr;
    Text* label = nullptr;
    load([&](Scene& s) {
        s.create("Camera").add<Camera>(5.0f).set_background({0, 0.5f, 0, 1});
        s.create("board").add<SpriteRenderer>(Sprite{"test/red"}, Vec2{6, 6});
        disc = &s.create("disc");
        disc->add<SpriteRenderer>(Sprite{"test/disc"}, Vec2{1, 1}, 5);
        label = &element(s, {0, -400}, {900, 150}).add<Text>("3", 100.0f);
    });
    open(480, 270);
    Pixels first = capture();
    DrawStats before = backend->draw_stats();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        backend->draw();
    }
    EXPECT_EQ(backend->draw_stats().painted, before.painted) << "nothing changed, nothing painted";
    EXPECT_EQ(backend->draw_stats().skipped, before.skipped + 3);
    EXPECT_EQ(capture().argb, first.argb) << "a screenshot after skipped frames shows the picture";

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the disc moves", [&] { disc->transform().set_position({1.3f, -0.7f, 0}); }},
        {"the disc turns and fades", [&] {
             disc->transform().set_rotation(33);
             disc->get<SpriteRenderer>()->color.a = 0.5f;
         }},
        {"the text changes", [&] { label->text = "12"; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frames(1);
        Pixels part = capture();
        EXPECT_LT(backend->draw_stats().pixels_filled, 480 * 270 / 2) << "only the changed part is painted";
        std::unique_ptr<Backend> fresh = std::move(backend);
        open(480, 270);
        EXPECT_EQ(part.argb, capture().argb) << "the same pixels as a whole paint";
        backend = std::move(fresh);
    }
}

// Textures are held for what the screen shows: what a panel hides goes once the screen stands
// still, and what only the old scene showed goes with it.
TEST_F(OffscreenTest, TexturesOfHiddenThingsAndOfTheLastSceneAreLetGo) {
    GameObject* cover = nullptr;
    load([&](Scene& s) {
        element(s, {-400, 0}, {300, 300}).add<Image>(Sprite{"test/red"});
        element(s, {400, 0}, {300, 300}).add<Text>("under the panel", 40.0f);
        cover = &element(s, {0, 0}, {1920, 1080});
        cover->add<Image>(Sprite{"test/red"});
        cover->set_active(false);
    });
    open(480, 270);
    capture();
    std::size_t all = backend->draw_stats().textures;
    EXPECT_EQ(all, 2u);  // the small picture and the text
    cover->set_active(true);
    frames(1);
    backend->draw();
    for (int i = 0; i < 59; ++i) {
        frames(1);
        backend->draw();
    }
    EXPECT_EQ(backend->draw_stats().textures, all + 1) << "kept until the screen stood still a second";
    frames(1);
    backend->draw();
    EXPECT_EQ(backend->draw_stats().textures, 1u) << "only the full-screen panel";

    load([&](Scene& s) { element(s, {0, 0}, {600, 300}).add<Text>("next scene", 40.0f); }, "Next");
    frames(1);
    backend->draw();
    EXPECT_EQ(backend->draw_stats().textures, 1u) << "the old scene's panel went with it";
}

// The painter on its own, over a software renderer, with draw lists made by hand.
struct PainterTest : ::testing::Test {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    PictureLibrary pictures = test_pictures();
    std::unique_ptr<Painter> painter = std::make_unique<Painter>(pictures, renderer);
    Viewport vp = letterbox(400, 300, {400, 300});
    DrawList list;
    const std::string checker = "test/checker";

    static PictureLibrary test_pictures() {
        PictureLibrary pictures;
        pictures.add("test/opaque", [](cairo_t* cr, int, int) {
            cairo_set_source_rgb(cr, 0, 0, 1);
            cairo_paint(cr);
        });
        // One-pixel black and white squares: any resampling turns them grey.
        pictures.add("test/checker", [](cairo_t* cr, int w, int h) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            for (int y = 0; y < h; ++y)
                for (int x = (y % 2); x < w; x += 2) cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        });
        return pictures;
    }
    ~PainterTest() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void paint_picture(Rect dst) {
        list.clear();
        DrawItem& item = list.add(DrawOp::Picture);
        item.text = &checker;
        item.dst = dst;
        painter->paint(list, vp);
    }
    std::uint32_t pixel(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
};

TEST_F(PainterTest, SteadyPictureIsCopiedPixelForPixel) {
    for (int i = 0; i < 40; ++i) paint_picture({50, 40, 123, 77});
    int exact = 0;
    for (int y = 40; y < 117; ++y)
        for (int x = 50; x < 173; ++x) {
            bool white = ((x - 50) + (y - 40)) % 2 == 0;
            std::uint32_t p = pixel(x, y) & 0xFFFFFF;
            exact += white ? p == 0xFFFFFF : p == 0;
        }
    EXPECT_EQ(exact, 123 * 77);
    EXPECT_EQ(painter->texture_count(), 1u);
}

TEST_F(PainterTest, PictureChangingSizeEveryFrameReusesAFewTextures) {
    // A marker pulsing between 90% and 100% of 120 pixels for four seconds at 60 frames a second.
    for (int i = 0; i < 240; ++i) {
        float k = 0.95f + 0.05f * std::sin(i * 0.2f);
        paint_picture({100, 100, 120 * k, 120 * k});
    }
    EXPECT_LE(painter->texture_count(), 6u);
    // Once it holds still it is drawn at its exact size again (and old rasters are let go).
    for (int i = 0; i < 600; ++i) paint_picture({100, 100, 120, 120});
    EXPECT_EQ(painter->texture_count(), 1u);
    EXPECT_EQ(pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixel(101, 100) & 0xFFFFFF, 0u);
}

// What nothing shows is neither painted nor rasterised: a picture under a full-screen opaque one,
// the ground under it, a picture off the target. A turned or see-through cover hides nothing.
TEST_F(PainterTest, CoveredAndOffTargetPicturesAreNotPaintedNorMade) {
    const std::string opaque = "test/opaque";
    struct Case {
        const char* what;
        float angle, alpha;
        bool hides;
    };
    const Case cases[] = {{"an opaque cover", 0, 1, true}, {"a turned cover", 10, 1, false}, {"a faded cover", 0, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        painter = std::make_unique<Painter>(pictures, renderer);
        list.clear();
        DrawItem& under = list.add(DrawOp::Picture);
        under.text = &checker;
        under.dst = {50, 50, 100, 100};
        DrawItem& cover = list.add(DrawOp::Picture);
        cover.text = &opaque;
        cover.dst = {0, 0, 400, 300};
        cover.angle = c.angle;
        cover.color.a = c.alpha;
        DrawItem& off = list.add(DrawOp::Picture);
        off.text = &checker;
        off.dst = {420, 10, 60, 60};
        painter->paint(list, vp);
        EXPECT_EQ(painter->texture_count(), c.hides ? 1u : 2u);
        if (c.hides) {
            EXPECT_EQ(painter->pixels_filled(), 400 * 300) << "one layer, no ground under it";
        } else {
            EXPECT_GT(painter->pixels_filled(), 400 * 300 + 100 * 100 - 1);
        }
    }
}

// One text item of each kind, for the tests of how texts are fitted and kept.
struct TextCase {
    const char* what;
    DrawOp op;
    std::string text;
    Rect dst;
    float font_px, min_font_px = 0;
    int caret = -1;
};
void add_text(DrawList& list, const TextCase& c) {
    DrawItem& item = list.add(c.op);
    item.text = &c.text;
    item.dst = c.dst;
    item.font_px = c.font_px;
    item.min_font_px = c.min_font_px;
    item.caret = c.caret;
    item.ellipsis = c.op == DrawOp::Text;
    item.bold = c.op == DrawOp::Text;
    item.align = c.op == DrawOp::EditText ? TextAlign::Left : TextAlign::Center;
}

// A text that shows outside the part of the screen a paint covers keeps its textures, whether the
// paint's region lies beside it or under a panel that it shows beside: after such a paint and the
// release of what the last paint did not use, showing the text again makes nothing new. Under a
// panel over all of it, it shows nowhere and its textures go (a text in a box: a world label, a
// field's line and a toast may reach anywhere, so only a full-screen panel hides them).
TEST_F(PainterTest, TextsOutsideAPaintedRegionKeepTheirTextures) {
    ASSERT_TRUE(painter->has_font());
    const TextCase cases[] = {
        {"a name cut with an ellipsis", DrawOp::Text, std::string(24, 'W'), {20, 20, 120, 40}, 24, 0},
        {"a name drawn smaller, then cut", DrawOp::Text, std::string(24, 'W'), {20, 20, 120, 40}, 24, 16},
        {"an input field's line", DrawOp::EditText, "A typed name that runs long", {20, 80, 120, 40}, 24, 16, 5},
        {"a world label", DrawOp::Label, "3", {80, 160, 0, 0}, 24},
        {"a toast", DrawOp::Toast, "Not enough coins", {20, 230, 200, 0}, 20},
    };
    const std::string opaque = "test/opaque";
    enum class Hides { Nothing, BoxedTexts, Everything };
    struct Arrangement {
        const char* what;
        Rect panel;  // an opaque panel in front of the text (none when empty)
        PixelRect region;
        Hides hides;
    };
    const Arrangement arrangements[] = {
        {"a region beside it", {}, {300, 200, 80, 80}, Hides::Nothing},
        {"a region under a panel beside it", {250, 0, 150, 300}, {300, 50, 50, 50}, Hides::Nothing},
        {"a region under a panel over it", {0, 0, 320, 300}, {250, 50, 50, 50}, Hides::BoxedTexts},
        {"a region under a full-screen panel", {0, 0, 400, 300}, {300, 50, 50, 50}, Hides::Everything},
    };
    for (const TextCase& c : cases)
        for (const Arrangement& a : arrangements) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << a.what);
            painter = std::make_unique<Painter>(pictures, renderer);
            list.clear();
            add_text(list, c);
            painter->paint(list, vp);
            ASSERT_GE(painter->rasterised(), 1u);
            if (a.panel.w > 0) {
                DrawItem& panel = list.add(DrawOp::Picture);
                panel.text = &opaque;
                panel.dst = a.panel;
                painter->paint(list, vp);
            }
            const std::uint64_t made = painter->rasterised();
            const std::size_t textures = painter->texture_count();
            painter->paint(list, vp, a.region);
            painter->release_unused();
            if (a.hides == Hides::Everything || (a.hides == Hides::BoxedTexts && c.op == DrawOp::Text)) {
                EXPECT_EQ(painter->texture_count(), 1u) << "only the panel's";
                continue;
            }
            EXPECT_EQ(painter->texture_count(), textures) << "nothing that shows is let go";
            painter->paint(list, vp);
            EXPECT_EQ(painter->rasterised(), made) << "nothing is made again";
        }
}

// Fitted texts draw the same whatever the painter measured before: each look painted after all
// the others shows what a new painter shows for it.
TEST_F(PainterTest, FittedTextsDrawAsANewPainterDrawsThem) {
    ASSERT_TRUE(painter->has_font());
    const std::string name(16, 'W');
    const TextCase looks[] = {
        {"cut at its size", DrawOp::Text, name, {20, 20, 200, 40}, 30, 0},
        {"smaller down to 18", DrawOp::Text, name, {20, 20, 200, 40}, 30, 18},
        {"smaller down to 24", DrawOp::Text, name, {20, 20, 200, 40}, 30, 24},
        {"in a narrower box", DrawOp::Text, name, {20, 20, 150, 40}, 30, 18},
        {"from a larger size", DrawOp::Text, name, {20, 20, 200, 40}, 34, 24},
        {"a field's line, smaller", DrawOp::EditText, name, {20, 20, 200, 40}, 30, 18, 4},
        {"a field's line, caret further on", DrawOp::EditText, name, {20, 20, 200, 40}, 30, 18, 9},
        {"a field's line, its own size", DrawOp::EditText, name, {20, 20, 200, 40}, 30, 0, 9},
    };
    auto paint = [&](Painter& p, const TextCase& look) {
        list.clear();
        add_text(list, look);
        p.paint(list, vp);
        return std::vector<std::uint32_t>(static_cast<const std::uint32_t*>(surface->pixels),
                                          static_cast<const std::uint32_t*>(surface->pixels) + 400 * 300);
    };
    for (int round = 0; round < 2; ++round)
        for (const TextCase& look : looks) {
            SCOPED_TRACE(testing::Message() << look.what << ", round " << round);
            std::vector<std::uint32_t> kept = paint(*painter, look);
            Painter fresh(pictures, renderer);
            EXPECT_EQ(kept, paint(fresh, look));
        }
}

TEST(RasterSize, RoundsUpByLessThanAStep) {
    int last = 0;
    for (int px = 1; px <= 3000; ++px) {
        int r = Painter::raster_size(static_cast<float>(px));
        ASSERT_GE(r, px);
        ASSERT_GE(r, last) << "never smaller for a larger picture";
        if (px > 16) {
            ASSERT_LE(r, px * 1.1 + 1) << px;
        }
        last = r;
    }
    EXPECT_EQ(Painter::raster_size(0), 0);
    // A picture pulsing between 90% and 100% of its size uses only a few rasters.
    std::set<int> used;
    for (float px = 180; px <= 200; px += 0.5f) used.insert(Painter::raster_size(px));
    EXPECT_LE(used.size(), 3u);
}

}  // namespace
