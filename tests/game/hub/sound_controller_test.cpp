// The effect and music volumes: their defaults, the sliders, and the one kept sound controller.
#include "game/hub/sound_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/store/sqlite_store.hpp"
#include "game/common/settings_keys.hpp"
#include "support/temp_dir.hpp"
#include "engine/ui/controls.hpp"
#include "game/hub/music_controller.hpp"
#include "hub_fixture.hpp"

namespace {

using testing_support::HubFixture;

// Each test gets its own store, engine and audio record from HubFixture. A test seeds the store
// first, because the volumes are read as the hub opens, and then compares three places that must
// agree: the stored key, the slider, and the volume heard on the source or in audio().
class Volumes : public ::testing::Test, public HubFixture {};

TEST_F(Volumes, BothVolumesStartAtFullWithTheHubBeforeSettingsAreOpened) {
    open_hub();
    // The has check proves that opening the hub wrote the key; a value read back could also be a
    // default for an absent one.
    EXPECT_TRUE(store.has("SoundSavedValue"));
    EXPECT_EQ(store.get_float("SoundSavedValue"), 1.0f);
    EXPECT_EQ(store.get_float("MusicValue"), 1.0f);
    // The panel is still hidden here, so the sliders below are set without the player ever opening
    // the settings.
    EXPECT_FALSE(shown("SettingPanel"));
    EXPECT_EQ(get("SoundSlider").require<engine::Slider>().value(), 1.0f);
    EXPECT_EQ(get("MusicSlider").require<engine::Slider>().value(), 1.0f);
    // back() on an empty list is undefined, so the test stops here if no loop was started.
    ASSERT_FALSE(audio().loops.empty());
    EXPECT_EQ(audio().loops.back().clip, "music/loop");
    EXPECT_EQ(audio().loops.back().volume, 1.0f);
}

TEST_F(Volumes, StoredVolumesSetTheSlidersAndSources) {
    // 0.25 and 0 are exact as floats, so plain equality works below; the two differ, so a volume
    // taken from the wrong key shows up.
    store.set_float("SoundSavedValue", 0.25f);
    store.set_float("MusicValue", 0.0f);
    open_hub();
    EXPECT_EQ(get("SoundSlider").require<engine::Slider>().value(), 0.25f);
    EXPECT_EQ(get("SoundController").require<engine::AudioSource>().volume(), 0.25f);
    EXPECT_EQ(get("MusicSlider").require<engine::Slider>().value(), 0.0f);
    EXPECT_EQ(audio().loops.back().volume, 0.0f);
}

// Volumes a hand edit left outside 0 to 1, or NaN, in the settings file: the nearest end of the
// range plays (NaN counts as absent, so the default is stored), each told once in the log.
TEST_F(Volumes, StoredVolumesOutsideTheRangeAreReadAsItsNearestEndOrAbsent) {
    // The log is shared by the whole process: the echo is silenced for the expected messages, and
    // the history is emptied so that the count below covers this test only.
    engine::Log::instance().set_echo_stderr(false);
    engine::Log::instance().clear_history();
    testing_support::TempDir dir("ludo-volumes");
    const std::string path = dir.file("settings.db");
    {
        // The bad values are written through a store without key rules, and the block closes that
        // store before the same path is opened again with the rules.
        auto file = engine::SqliteStore::open(path);
        file->set_float("SoundSavedValue", std::numeric_limits<float>::quiet_NaN());
        file->set_float("MusicValue", -1.0f);
    }
    auto file = engine::SqliteStore::open(path);
    file->set_key_rules(game::keys::rule_of);
    // The engine gets a bare pointer while this test keeps ownership, so the engine must be given
    // another store before file goes out of scope.
    engine.set_store(file.get());
    open_hub();
    EXPECT_EQ(get("SoundSlider").require<engine::Slider>().value(), 1.0f);
    EXPECT_EQ(get("SoundController").require<engine::AudioSource>().volume(), 1.0f);
    // NaN equals nothing, itself included, so this passes only if a real 1 has replaced it in the
    // file.
    EXPECT_EQ(file->get_float("SoundSavedValue"), 1.0f) << "the default replaced NaN";
    EXPECT_EQ(get("MusicSlider").require<engine::Slider>().value(), 0.0f);
    EXPECT_EQ(audio().loops.back().volume, 0.0f);
    for (const std::string& key : {"\"SoundSavedValue\" in " + path + " holds", "\"MusicValue\" in " + path + " holds"}) {
        auto lines = engine::Log::instance().lines();
        // Exactly one line for each key: none would hide the bad value, and more would mean that
        // it is told again on later reads.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(key) != std::string::npos; }), 1)
            << key;
    }
    // The hub is left while its store still exists, and the fixture's store is put back before
    // file is destroyed. Locals go in reverse order, so the database also closes before its
    // temporary directory goes.
    engine.scenes().load_now("PlayerScene");
    engine.set_store(&store);
    engine::Log::instance().set_echo_stderr(true);
}

TEST_F(Volumes, MovingASliderStoresItsValue) {
    open_home();
    tap("HomePanel/Settings");
    ASSERT_TRUE(shown("SettingPanel"));
    get("SoundSlider").require<engine::Slider>().set_value(0.4f);
    get("MusicSlider").require<engine::Slider>().set_value(0.6f);
    // Both sliders moved to different values, so crossed keys or sources would fail.
    EXPECT_FLOAT_EQ(store.get_float("SoundSavedValue"), 0.4f);
    EXPECT_FLOAT_EQ(store.get_float("MusicValue"), 0.6f);
    EXPECT_FLOAT_EQ(audio().loops.back().volume, 0.6f);
    EXPECT_FLOAT_EQ(get("SoundController").require<engine::AudioSource>().volume(), 0.4f);

    // The hub's buttons click at the effect volume.
    tap("SettingPanel/Frame/Close");
    // The tap on Close is itself the click examined here; 0.4 is the effect volume, not the
    // music's 0.6.
    ASSERT_FALSE(audio().played.empty());
    EXPECT_EQ(audio().played.back().clip, "sfx/click");
    EXPECT_FLOAT_EQ(audio().played.back().volume, 0.4f);
}

TEST_F(Volumes, TheSoundControllerExistsOnceHoweverOftenTheHubOpens) {
    stub_scene("PlayerScene");
    for (int visit = 0; visit < 3; ++visit) {
        open_hub();
        frames(1);
        engine.scenes().load_now("PlayerScene");
        frames(1);
    }
    open_hub();
    frames(1);
    // After four openings one controller lives among the persistent objects, and the hub scene
    // itself holds no second one.
    EXPECT_EQ(engine.scenes().persistent().find_components<game::SoundController>().size(), 1u);
    EXPECT_EQ(engine.scenes().active()->find_components<game::SoundController>().size(), 0u);

    // The kept controller serves the new visit's slider.
    get("SoundSlider").require<engine::Slider>().set_value(0.3f);
    EXPECT_FLOAT_EQ(store.get_float("SoundSavedValue"), 0.3f);
    EXPECT_FLOAT_EQ(get("SoundController").require<engine::AudioSource>().volume(), 0.3f);
}

TEST_F(Volumes, TheKeptControllerForgetsTheSliderOfAHubThatIsGone) {
    stub_scene("PlayerScene");
    open_hub();
    engine.scenes().load_now("PlayerScene");
    auto* kept = engine.scenes().persistent().find_component<game::SoundController>();
    ASSERT_NE(kept, nullptr);
    // The controller outlives the hub's slider, so its pointer must be cleared on leaving or it
    // would dangle. Both handlers are then called without a slider and must leave the stored 1
    // alone.
    EXPECT_EQ(kept->Sound_Slider, nullptr);
    kept->WhenValueChangedStart();
    kept->WhenValueChanged();
    EXPECT_EQ(store.get_float("SoundSavedValue"), 1.0f);
}

TEST_F(Volumes, MusicEndsWithTheHub) {
    stub_scene("PlayerScene");
    open_hub();
    auto* source = &get("MusicController").require<engine::AudioSource>();
    EXPECT_TRUE(source->is_playing());
    engine.scenes().load_now("PlayerScene");
    // The controller is looked up anew, since source belonged to the hub and must not be read
    // after the scene change.
    EXPECT_EQ(engine.scenes().find_component<game::MusicController>(), nullptr);
}

}  // namespace
