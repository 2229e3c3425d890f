// A right-to-left language lays a mirroring canvas out left for right, each element in its parent,
// and takes it back for a left-to-right one; elements that keep their direction, and canvases that
// do not mirror, stay where they are.
#include <gtest/gtest.h>

#include "engine/core/i18n.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
namespace i18n = engine::i18n;

class Mirroring : public testing_support::EngineFixture, public ::testing::Test {
protected:
    Mirroring() { i18n::bind_catalogs(LUDO_LOCALE_DIR); }
    ~Mirroring() override { i18n::use_language("en"); }

    struct Elements {
        RectTransform *corner, *inner, *kept, *under_kept, *unmirrored;
    };
    // A button at the top left corner of the screen with a picture at its own left edge, a
    // panel that keeps its direction with a child at its left, and an element of a canvas that
    // does not mirror.
    Elements build() {
        Elements e{};
        load([&](engine::Scene& s) {
            engine::GameObject& canvas = s.create("Canvas");
            canvas.add<engine::Canvas>();
            canvas.add<RectTransform>(RectTransform::Stretch{});
            auto add = [](engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
                return &parent.add_child(name).add<RectTransform>(anchor, pos, size);
            };
            e.corner = add(canvas, "Back", {0, 1}, {90, -80}, {110, 110});
            e.inner = add(e.corner->object(), "Icon", {0, 0.5f}, {20, 0}, {40, 40});
            e.inner->set_pivot({0, 0.5f});
            e.kept = add(canvas, "Carousel", {0.5f, 0.5f}, {-300, 0}, {400, 200});
            e.kept->keep_direction = true;
            e.under_kept = add(e.kept->object(), "Page", {0, 0.5f}, {50, 0}, {100, 100});
            engine::GameObject& board = s.create("Board");
            board.add<engine::Canvas>().mirrors = false;
            board.add<RectTransform>(RectTransform::Stretch{});
            e.unmirrored = add(board, "Seat", {0, 0}, {100, 100}, {80, 80});
        });
        return e;
    }
    // Its rectangle mirrored about the screen's middle.
    Rect mirror(Rect r) const { return {engine.screen_size().x - r.x - r.w, r.y, r.w, r.h}; }
};

void expect_near(const Rect& a, const Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
    EXPECT_NEAR(a.w, b.w, 0.01f) << what;
    EXPECT_NEAR(a.h, b.h, 0.01f) << what;
}

TEST_F(Mirroring, ARightToLeftLanguageMirrorsTheCanvasButWhatKeepsItsDirection) {
    Elements e = build();
    const Rect corner = e.corner->screen_rect(), inner = e.inner->screen_rect(), kept = e.kept->screen_rect(),
               under_kept = e.under_kept->screen_rect(), unmirrored = e.unmirrored->screen_rect();
    EXPECT_FALSE(e.corner->mirrored());

    for (const char* code : {"ar", "ur"}) {
        ASSERT_TRUE(i18n::use_language(code));
        EXPECT_TRUE(e.corner->mirrored()) << code;
        expect_near(e.corner->screen_rect(), mirror(corner), "the button, at the top right");
        expect_near(e.inner->screen_rect(), mirror(inner), "its picture, at its right edge");
        expect_near(e.kept->screen_rect(), kept, "what keeps its direction");
        expect_near(e.under_kept->screen_rect(), under_kept, "what lies under it");
        expect_near(e.unmirrored->screen_rect(), unmirrored, "a canvas that does not mirror");
        EXPECT_FALSE(e.under_kept->mirrored());
        // The values set stay as they were set.
        EXPECT_EQ(e.corner->anchored_position().x, 90);
        EXPECT_EQ(e.inner->pivot().x, 0);
    }
    ASSERT_TRUE(i18n::use_language("hi"));
    expect_near(e.corner->screen_rect(), corner, "back in a left-to-right language");
    expect_near(e.inner->screen_rect(), inner, "its picture");
}

}  // namespace
