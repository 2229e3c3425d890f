/*
 * Tests which folder is picked for the user's data from an override, XDG_DATA_HOME and HOME, and
 * that the folder is really made on disk. Each case builds its own temporary root and points the
 * environment and the current folder into it through scoped guards, which put the process-wide
 * state back when they go. The remaining tests cover a folder that already has content and paths
 * where no folder can be made.
 */
#include "engine/platform/data_dir.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("ludo-datadir") {}
};

// Sets (or unsets, with nullopt) an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied at once, because the pointer from getenv may not survive the setenv or unsetenv
        // below. An empty m_old means the variable was unset, which is different from set to "".
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // guard; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Runs the scope of a test from another current folder.
class ScopedCwd {
public:
    // The initializer runs before the body, so m_old holds the folder from before the change.
    explicit ScopedCwd(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

// The names an application gives its folders.
const engine::DataFolderNames kNames{"Maker", "Some Game"};

TEST(DataDir, FollowsTheUserDataFolderRule) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;  // under the temp folder, or as it stands when relative; nullopt unsets
        std::string override_dir;        // relative to the temp folder; "" for none
        std::string expected;            // relative to the temp folder
        bool relative = false;           // XDG_DATA_HOME is set to xdg as it stands, run from the temp folder
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME wins over HOME", "xdg", "", "xdg/Maker/Some Game/"},
        {"without XDG_DATA_HOME", std::nullopt, "", "home/.local/share/Maker/Some Game/"},
        {"an empty XDG_DATA_HOME counts as unset", "", "", "home/.local/share/Maker/Some Game/"},
        {"a relative XDG_DATA_HOME is ignored", "rel/data", "", "home/.local/share/Maker/Some Game/", true},
        {"a dot is relative too", ".", "", "home/.local/share/Maker/Some Game/", true},
        {"the override wins over both", "xdg", "custom/data", "custom/data/"},
        {"an override that ends with a slash", std::nullopt, "custom/data/", "custom/data/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        std::string root = tmp.path + "/";
        ScopedEnv home("HOME", root + "home");
        std::optional<std::string> xdg_value;
        // Empty and relative values go in untouched, since their form is what the case tests;
        // "xdg" becomes an absolute path under root.
        if (c.xdg) xdg_value = c.xdg->empty() || c.relative ? *c.xdg : root + *c.xdg;
        ScopedEnv xdg("XDG_DATA_HOME", xdg_value);
        // Declared after tmp, so it is destroyed first and the process has left the folder before
        // tmp goes.
        ScopedCwd in_tmp(root);
        std::string dir = engine::resolve_data_dir(c.override_dir.empty() ? "" : root + c.override_dir, kNames);
        EXPECT_EQ(dir, root + c.expected);
        EXPECT_TRUE(fs::is_directory(dir));
        // The current folder is root, so a relative "rel/data" that was wrongly followed would
        // leave root/rel/data/Maker behind.
        if (c.relative) { EXPECT_FALSE(fs::exists(root + *c.xdg + "/Maker")) << "made a folder under the current one"; }
    }
}

TEST(DataDir, AnExistingFolderIsUsedAsItIs) {
    TempDir tmp;
    std::string dir = tmp.path + "/data/";
    ASSERT_TRUE(engine::make_directories(dir));
    fs::path marker = fs::path(dir) / engine::kSettingsFileName;
    { std::FILE* f = std::fopen(marker.c_str(), "w"); std::fclose(f); }
    EXPECT_EQ(engine::resolve_data_dir(dir, kNames), dir);
    EXPECT_TRUE(fs::exists(marker));
}

TEST(DataDir, AFolderThatCannotBeMadeIsReportedNotFaked) {
    TempDir tmp;
    std::string file = tmp.path + "/plain";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    EXPECT_FALSE(engine::make_directories(file));
    EXPECT_FALSE(engine::make_directories(file + "/below"));
    EXPECT_TRUE(engine::make_directories(tmp.path + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(tmp.path + "/a/b/c"));
}

}  // namespace
