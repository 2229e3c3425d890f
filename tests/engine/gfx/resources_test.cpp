// The sound library's lazily made sounds.
#include "engine/gfx/resources.hpp"

#include <gtest/gtest.h>

using engine::SoundBuffer;
using engine::SoundLibrary;

namespace {

TEST(SoundLibrary, LazySoundIsMadeOnceOnFirstLookUpAndListedBefore) {
    SoundLibrary lib;
    int made = 0;
    lib.add("test/a", SoundBuffer{44100, {0.5f}});
    lib.add_lazy("test/lazy", [&] {
        ++made;
        return SoundBuffer{22050, {0.1f, 0.2f}};
    });
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"test/a", "test/lazy"}));
    EXPECT_EQ(made, 0);
    const SoundBuffer* first = lib.find("test/lazy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sample_rate, 22050);
    EXPECT_EQ(lib.find("test/lazy"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"test/a", "test/lazy"}));
    EXPECT_EQ(lib.find("test/none"), nullptr);
}

TEST(SoundLibrary, LaterRegistrationReplacesEitherKind) {
    SoundLibrary lib;
    lib.add_lazy("s", [] { return SoundBuffer{1, {1}}; });
    lib.add("s", SoundBuffer{2, {2}});
    EXPECT_EQ(lib.find("s")->sample_rate, 2);
    lib.add_lazy("s", [] { return SoundBuffer{3, {3}}; });
    EXPECT_EQ(lib.find("s")->sample_rate, 3);
    EXPECT_EQ(lib.names().size(), 1u);
}

}  // namespace
