/*
 * Checks what the start-up dependency check writes to the log. A case hands its probes to use
 * before the first scene loads, runs the game past the one-second mark at which the check starts,
 * and calls finish_check before it reads service_lines, since the probes run on a thread of their
 * own.
 */
#include "game/services/services_initialization.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/app_services.hpp"
#include "game/services/advert_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::DependencyStatus;

// The log's lines of the start-up check.
std::vector<std::string> service_lines() {
    std::vector<std::string> out;
    // Matches the tag alone, so debug and error lines are both counted, in the order they were
    // written.
    for (const auto& line : engine::Log::instance().lines())
        if (line.find(" services: ") != std::string::npos) out.push_back(line);
    return out;
}

class ServicesCheck : public testing_support::AdvertFixture {
public:
    ServicesCheck() {
        // The announcing line is a debug line, so the log has to be verbose for it to be counted.
        // The destructor turns this off again because the log outlives the fixture.
        engine::Log::instance().set_verbose(true);
        engine::Log::instance().clear_history();
    }
    ~ServicesCheck() { engine::Log::instance().set_verbose(false); }

    // The real desktop probes but for the ones the case replaces.
    void use(std::vector<engine::DependencyProbe> probes) {
        services = std::make_unique<engine::DesktopAppServices>(std::move(probes));
        platform.services = services.get();
    }
    // Waits (on the machine's clock, not the game's) until the started check has answered.
    void finish_check() {
        // Cleared first, so that the platform does not point at services while they are being
        // destroyed.
        platform.services = nullptr;
        services.reset();  // joins the check's thread
    }

    // Declared before services and so destroyed after it: the thread is joined while the folder
    // its probes look at still exists.
    testing_support::TempDir dir;
    std::unique_ptr<engine::DesktopAppServices> services;
};

TEST(ServicesInitialization, EverythingPresentWritesOnlyTheAnnouncingLine) {
    ServicesCheck f;
    f.use({{DependencyStatus::FontsMissing, [] { return true; }},
         {DependencyStatus::AudioOutputMissing, [] { return true; }},
         {DependencyStatus::DataFolderNotWritable, [d = f.dir.path] { return engine::folder_writable(d); }},
         {DependencyStatus::SettingsFileDamaged, [p = f.dir.file("settings.db")] { return engine::settings_file_intact(p); }}});
    f.launch();
    f.run(1);
    f.finish_check();
    std::vector<std::string> lines = service_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("debug services: ", 0), 0u) << lines[0];
}

TEST(ServicesInitialization, AMissingDependencyIsOneErrorLineASecondAfterStartAndPlayGoesOn) {
    struct Case {
        const char* name;
        DependencyStatus status;
    };
    for (const Case& c : {Case{"FontsMissing", DependencyStatus::FontsMissing},
                          Case{"DataFolderNotWritable", DependencyStatus::DataFolderNotWritable}}) {
        ServicesCheck f;
        // A path below a regular file can never be a folder, so the probe fails whatever rights
        // the user running the test has.
        std::string unwritable = f.dir.file("a-file");
        std::FILE* file = std::fopen(unwritable.c_str(), "w");
        std::fclose(file);
        f.use({{DependencyStatus::FontsMissing, [&c] { return c.status != DependencyStatus::FontsMissing; }},
               {DependencyStatus::DataFolderNotWritable, [unwritable] { return engine::folder_writable(unwritable + "/data"); }}});
        f.engine.scenes().load_now(scenes::kFirstScene);
        // launch would run past the check, so the scene is loaded directly: nothing at 0.98
        // seconds, the check under way by 1.03.
        f.run(0.98);
        EXPECT_TRUE(service_lines().empty()) << c.name;
        f.run(0.05);
        f.finish_check();
        std::vector<std::string> lines = service_lines();
        // The announcing line, then one error for the single probe that answered false.
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[1].rfind("error services: ", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find(c.name), std::string::npos) << lines[1];
        f.run(1.5);
        EXPECT_TRUE(f.shown("HomePanel")) << c.name;
    }
}

}  // namespace
