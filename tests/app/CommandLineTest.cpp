/*
 * Feeds argument lists to ParseCommandLine and checks both outcomes of its result: the exact error
 * text when a list is refused, and the parsed fields when it is accepted. Refusals are rows of a
 * table run through one parameterised test, while accepted lists are checked field by field in
 * plain tests. The lists begin with the first option; the program's own name is not part of them.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace ballpoint {
namespace {

// One refused argument list with the complete error text it must give. The text is compared whole,
// so rewording a message in the parser means changing its row too.
struct BadCase {
    std::vector<std::string> arguments;
    std::string message;
};

class CommandLineRefusal : public ::testing::TestWithParam<BadCase> {};

// The ASSERT ends the test when the list is accepted, so the error text is read only from a failed
// result.
TEST_P(CommandLineRefusal, NamesTheProblemOnOneLine) {
    const auto parsed = ParseCommandLine(GetParam().arguments);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.ErrorMessage(), GetParam().message);
    // Still runs when the comparison above fails, and it also catches a row whose expected text
    // itself holds a line break.
    EXPECT_EQ(parsed.ErrorMessage().find('\n'), std::string::npos);
}

// The --fixed-dt rows show the order of the checks. 0, -0.1, inf and nan get the "positive number"
// message; finite positive values outside 0.0001 to 1/3 get the range message with the text as
// typed. 1e30 still fits a float and so reaches the range check, while 1e999 is too large even for
// a double and is refused as no number at all.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, CommandLineRefusal,
    ::testing::Values(BadCase{{"--frames"}, "--frames expects a value"},
                      BadCase{{"--frames", "ten"}, "--frames expects a number, got 'ten'"},
                      BadCase{{"--frames", "10x"}, "--frames expects a number, got '10x'"},
                      BadCase{{"--frames", "-1"}, "--frames expects a count of 0 or more"},
                      BadCase{{"--fixed-dt", "0"}, "--fixed-dt expects a positive number of seconds"},
                      BadCase{{"--fixed-dt", "-0.1"}, "--fixed-dt expects a positive number of seconds"},
                      BadCase{{"--fixed-dt", "inf"}, "--fixed-dt expects a positive number of seconds"},
                      BadCase{{"--fixed-dt", "10000000"}, "--fixed-dt expects seconds from 0.0001 up to 1/3, got '10000000'"},
                      BadCase{{"--fixed-dt", "1e30"}, "--fixed-dt expects seconds from 0.0001 up to 1/3, got '1e30'"},
                      BadCase{{"--fixed-dt", "1e-9"}, "--fixed-dt expects seconds from 0.0001 up to 1/3, got '1e-9'"},
                      BadCase{{"--fixed-dt", "nan"}, "--fixed-dt expects a positive number of seconds"},
                      BadCase{{"--fixed-dt", "1e999"}, "--fixed-dt expects a number, got '1e999'"},
                      BadCase{{"--frames", "10", "--screenshot-at", "11=a.png"},
                              "--screenshot-at 11 is past the last frame (--frames 10)"},
                      BadCase{{"--data-dir", ""}, "--data-dir expects a folder"},
                      BadCase{{"--stress"}, "--stress expects a value"},
                      BadCase{{"--stress", "many"}, "--stress expects a number, got 'many'"},
                      BadCase{{"--stress", "0"}, "--stress expects a count of 1 or more pieces"},
                      BadCase{{"--scene"}, "--scene expects a value"},
                      BadCase{{"--scene", "Level1", "--replay", "game.input"},
                              "--scene and --replay cannot be used together (a recording starts where it was "
                              "recorded)"},
                      BadCase{{"--xr", "steamy"}, "--xr expects auto, openxr, emulator or simulated, got 'steamy'"},
                      BadCase{{"--replay", "a.input", "--xr", "openxr"}, "--replay plays recorded input; it takes no --xr"},
                      BadCase{{"--wat"}, "unknown option '--wat' (try --help)"}));

TEST(CommandLineTest, ReadsEveryOption) {
    const auto parsed =
        ParseCommandLine({"--headless", "--frames", "720", "--data-dir", "/tmp/x", "--fixed-dt", "0.02"});
    // The value behind the result exists only on success, so this must stop the test before the
    // first parsed-> below.
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->headless);
    EXPECT_EQ(parsed->frames, 720);
    EXPECT_EQ(parsed->dataDirectory, "/tmp/x");
    EXPECT_FLOAT_EQ(*parsed->fixedDeltaTime, 0.02f);
    EXPECT_FALSE(parsed->showHelp);
    EXPECT_FALSE(parsed->stats);
    EXPECT_FALSE(parsed->stressPieces);

    const auto stress = ParseCommandLine({"--stats", "--stress", "30000"});
    ASSERT_TRUE(stress);
    EXPECT_TRUE(stress->stats);
    EXPECT_EQ(stress->stressPieces, 30000);
    EXPECT_EQ(stress->startScene, "Freemode") << "stress starts in free mode unless --scene says otherwise";
    EXPECT_EQ(ParseCommandLine({"--stress", "10", "--scene", "Level1"})->startScene, "Level1");
}

TEST(CommandLineTest, NothingGivenMeansAnOpenEndedWindowedRun) {
    const auto parsed = ParseCommandLine({});
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->headless);
    EXPECT_FALSE(parsed->frames);
    EXPECT_FALSE(parsed->fixedDeltaTime);
    EXPECT_EQ(parsed->xr, XRChoice::Auto);
    EXPECT_TRUE(ParseCommandLine({"-h"})->showHelp);
}

// The empty list in the test above gives Auto; these are the other three words that the refusal
// message for --xr lists.
TEST(CommandLineTest, ChoosesTheInputSource) {
    EXPECT_EQ(ParseCommandLine({"--xr", "openxr"})->xr, XRChoice::OpenXR);
    EXPECT_EQ(ParseCommandLine({"--xr", "emulator"})->xr, XRChoice::Emulator);
    EXPECT_EQ(ParseCommandLine({"--xr", "simulated"})->xr, XRChoice::Simulated);
}

}  // namespace
}  // namespace ballpoint
