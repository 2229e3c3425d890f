// The options of `ludo` and the messages for bad ones.
#include "app/command_line.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::parse_command_line;

// Values come in both forms, joined by = and as the next argument. The seed is 2^64 - 1, so a
// parser that went through a signed 64-bit number or a double would fail here. The scene's name
// holds spaces yet stays one argument.
TEST(CommandLine, OptionsTakeTheirValues) {
    auto r = parse_command_line({"--script", "a.ludo", "--window", "--fps=30", "--seed", "18446744073709551615",
                                 "--data-dir", "/tmp/d", "--fresh", "--verbose", "--frames", "0", "--scene",
                                 "Daily Rewards Landscape"});
    ASSERT_TRUE(r.ok()) << r.error;
    const app::Options& o = r.options;
    EXPECT_EQ(o.script, "a.ludo");
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.data_dir, "/tmp/d");
    EXPECT_TRUE(o.fresh);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.scene, "Daily Rewards Landscape");
    EXPECT_FALSE(o.help);
}

TEST(CommandLine, DefaultsWithoutOptions) {
    auto r = parse_command_line({});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.fps, 60);
    // Seed and frames stay unset rather than 0, so a caller can tell a missing option from an
    // explicit 0.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_TRUE(r.options.script.empty());
    EXPECT_TRUE(parse_command_line({"--help"}).options.help);
    EXPECT_TRUE(parse_command_line({"--version"}).options.version);
    EXPECT_FALSE(r.options.version);
}

TEST(CommandLine, VersionIsTheNameAndADottedNumberAndHelpMentionsIt) {
    // The pattern must match the whole text, so a suffix after the third number fails too.
    EXPECT_THAT(app::version_text(), ::testing::MatchesRegex("Ludo Zorvane [0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_NE(app::usage_text().find("--version"), std::string::npos);
}

TEST(CommandLine, BadOptionsAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each expected text is a part of the message, not all of it. Some cases pin an edge: nothing
    // after = counts as a missing value, "inf" is refused though C's number parsers read it, and
    // "1e3" is not taken as 1000. --fresh is a known option, refused here because --data-dir is
    // not beside it.
    const Case cases[] = {
        {{"--windwo"}, "unknown option --windwo"},
        {{"-x"}, "unknown option -x"},
        {{"game.ludo"}, "unexpected argument \"game.ludo\""},
        {{"--script"}, "--script needs a value"},
        {{"--script="}, "--script needs a value"},
        {{"--fps", "0"}, "--fps needs a number of frames per second above 0"},
        {{"--fps", "fast"}, "found \"fast\""},
        {{"--fps", "inf"}, "--fps needs a number"},
        {{"--seed", "-1"}, "--seed needs a whole number of 0 or more, found \"-1\""},
        {{"--seed", "1e3"}, "--seed needs a whole number"},
        {{"--frames", "-5"}, "--frames needs a whole number of 0 or more"},
        {{"--fresh=yes"}, "--fresh takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--fresh"}, "--fresh needs --data-dir"},
    };
    for (const Case& c : cases) {
        auto r = parse_command_line(c.args);
        // An accepted case ends the whole test, since the check below needs an error to look at.
        ASSERT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}
