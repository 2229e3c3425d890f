// The sound library's lazily made sounds, and letting a made copy go once a device has its own.
#include "engine/gfx/resources.hpp"

#include <gtest/gtest.h>

using engine::SoundBuffer;
using engine::SoundLibrary;

namespace {

TEST(SoundLibrary, LazySoundIsMadeOnceOnFirstLookUpAndListedBefore) {
    SoundLibrary lib;
    int made = 0;
    lib.add("test/a", SoundBuffer{44100, {0.5f}});
    // The maker counts its own runs, which is how the test sees that listing the names does not
    // make the sound.
    lib.add_lazy("test/lazy", [&] {
        ++made;
        return SoundBuffer{22050, {0.1f, 0.2f}};
    });
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"test/a", "test/lazy"}));
    EXPECT_EQ(made, 0);
    const SoundBuffer* first = lib.find("test/lazy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sample_rate, 22050);
    // The same address and an unchanged count show that the made buffer is kept and handed out
    // again.
    EXPECT_EQ(lib.find("test/lazy"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"test/a", "test/lazy"}));
    EXPECT_EQ(lib.find("test/none"), nullptr);
}

TEST(SoundLibrary, LaterRegistrationReplacesEitherKind) {
    SoundLibrary lib;
    // Never looked up before it is replaced, so this maker's rate of 1 must not appear. The last
    // registration wins in both directions, and the name stays listed once.
    lib.add_lazy("s", [] { return SoundBuffer{1, {1}}; });
    lib.add("s", SoundBuffer{2, {2}});
    EXPECT_EQ(lib.find("s")->sample_rate, 2);
    lib.add_lazy("s", [] { return SoundBuffer{3, {3}}; });
    EXPECT_EQ(lib.find("s")->sample_rate, 3);
    EXPECT_EQ(lib.names().size(), 1u);
}

TEST(SoundLibrary, AReleasedMadeSoundIsMadeAgainOnItsNextLookUpAndAWholeOneStays) {
    SoundLibrary lib;
    int made = 0;
    lib.add("test/whole", SoundBuffer{44100, {0.5f}});
    lib.add_lazy("test/music", [&] {
        ++made;
        return SoundBuffer{44100, {0.1f, 0.2f}};
    });
    ASSERT_NE(lib.find("test/music"), nullptr);
    lib.release_made("test/music");
    // A sound added whole has no maker to bring it back, so releasing it must leave its samples in
    // place.
    lib.release_made("test/whole");
    EXPECT_EQ(made, 1);
    // The names come out sorted: "test/whole" was added first, yet it is listed second.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"test/music", "test/whole"}));
    // Looked up afresh, because a pointer from before the release may refer to a buffer that is
    // gone.
    const SoundBuffer* again = lib.find("test/music");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples.size(), 2u);
    EXPECT_EQ(made, 2);
    ASSERT_NE(lib.find("test/whole"), nullptr);
    EXPECT_EQ(lib.find("test/whole")->samples[0], 0.5f);
}

}  // namespace
